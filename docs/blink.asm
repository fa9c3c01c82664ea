; Blink: toggles an LED on PB5 about twice a second
; Target: ATmega328P at 16 MHz

.include "m328pdef.inc"

.equ TAKT  = 16000000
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

loop:   ldi   temp, MASKE
        in    count, PORTB
        eor   count, temp           ; toggle the LED
        out   PORTB, count
        rcall wait
        rjmp  loop

wait:   ldi   r18, 0x29             ; about 250 ms
outer:  ldi   r24, low(0xFFFF)
        ldi   r25, high(0xFFFF)
inner:  sbiw  r24, 1
        brne  inner
        dec   r18
        brne  outer
        ret
