; Blink with three slips, for the picture of the message pane
; Target: ATmega328P at 16 MHz

.include "m328pdef.inc"

.equ LED   = 5
.equ MASKE = 0b00100000
.def temp  = r16
.def count = r17

.cseg
.org 0x0000
        rjmp  reset

reset:  ldi   temp, high(RAMEND)    ; stack at the end of RAM
        out   SPH, temp
        ldi   temp, low(RAMEND)
        out   SPL, temp
        sbi   DDRB, LED             ; LED pin is an output

loop:   ldi   r2, MASKE             ; ldi takes r16 to r31 only
        in    count, PORTB
        eor   count, temp
        out   PORTB, count
        rcall warte                 ; the label is "wait"
        rjmp  loop

wait:   ldi   r18, 0x129            ; too big for one byte
outer:  ldi   r24, low(0xFFFF)
        ldi   r25, high(0xFFFF)
inner:  sbiw  r24, 1
        brne  inner
        dec   r18
        brne  outer
        ret
