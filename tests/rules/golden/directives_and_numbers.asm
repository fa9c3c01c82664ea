; Directives, labels, quoted text and numbers in every base
.device ATmega8
.nolist
.include "m8def.inc"
.list
.listmac

.equ	TAKT = 4000000		; decimal
.EQU	BAUD = 9600
.set	MASK = 0b0101_1010
.Set	LIMIT = 0XFF
.def	count = r20
.def	DDRA_copy = ddra

.dseg
buffer:	.byte	16
.eseg
table:	.db	1, 2, 3, 0x0a, 0B11, $ff, 017, 007
	.dw	0x1234, -1, 65535, 1000ms
	.db	"Hallo, Welt!", 0
	.db	'a', 'b', """", ' '
	.db	"a;b", "x'y"
.cseg

.macro	SETREG
	ldi	@0, @1
.endmacro

main:	SETREG	r16, (1<<PB0)|(1<<PB1)
	ldi	r17, high(TAKT/(16*BAUD)-1)
	ldi	r18, low(TAKT / (16 * BAUD) - 1)
	ldi	r19, 12ab
	ldi	r19, 0
	ldi	r19, 10
	ldi	r19, 10;ten
	ldi	r19, 0x
	ldi	r19, 0b
	ldi	r19, 1.5
	ldi	r19, #5
	ldi	r19, ~0x0F & 255
	ldi	r19, 255 ; max
	ldi	r19, 0x1F ; hex swallows the comment
	ldi	r19, 0b1 ; binary too
ende:	rjmp	ende
.exit
