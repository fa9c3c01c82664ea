; Every instruction of the rules at work, in upper, lower and mixed case
; (letters compare without case; words listed in no group stay plain)

.include "m8def.inc"

.cseg
.org 0x0000
	rjmp	reset		; power-on
	RJMP	int0_isr

reset:	ldi	r16, LOW(RAMEND)
	out	SPL, r16
	Ldi	R16, HIGH(RAMEND)
	Out	SPH, R16
	ser	r17
	out	DDRB, r17
	in	r18, PINB

; arithmetic and logic
	add	r1, r2
	adc	r3, r4
	adiw	r25:r24, 1
	sbiw	R27:R26, 63
	and	r5, r6
	andi	r16, 0x0F
	or	r7, r8
	ori	r17, 0b1000_0000
	eor	r9, r10
	com	r11
	neg	r12
	sbr	r18, 3
	cbr	r19, 0xF0
	inc	r13
	dec	r14
	tst	r15
	clr	r20
	ser	r21
	sub	r22, r23
	subi	r24, 10
	sbc	r25, r26
	sbci	r27, 0
	cp	r28, r29
	cpc	r30, r31
	cpi	r16, 'A'
	mul	r1, r2
	muls	r16, r17
	mulsu	r18, r19
	fmul	r20, r21
	fmuls	r22, r23
	fmulsu	r23, r16

; branches and calls
loop:	brbc	1, loop
	brbs	0, loop
	brcc	loop
	brcs	loop
	breq	loop
	brge	loop
	brhc	loop
	brhs	loop
	brid	loop
	brie	loop
	brlo	loop
	brlt	loop
	brmi	loop
	brne	loop
	brpl	loop
	brsh	loop
	brtc	loop
	brts	loop
	brvc	loop
	brvs	loop
	cpse	r1, r2
	sbrc	r16, 7
	sbrs	r16, 0
	sbic	PINB, 2
	sbis	PIND, 3
	rcall	delay
	call	delay
	icall
	eicall
	ijmp
	eijmp
	jmp	loop
	rjmp	loop

; data transfer and pointer operands
	mov	r1, r2
	movw	r31:r30, r29:r28
	ld	r16, x
	ld	r16, x+
	ld	r16, -x
	ld	r17, Y
	ld	r17, Y+
	ld	r17, -Y
	ldd	r18, y+q
	ldd	r18, Y+2
	st	z, r19
	st	Z+, r19
	st	-z, r19
	std	z+q, r20
	lds	r21, counter
	sts	counter, r21
	lpm
	lpm	r0, Z+
	elpm
	spm
	espm
	push	r16
	pop	r16

; bits and bit tests
	sbi	PORTB, 0
	cbi	PORTB, 1
	bst	r16, 3
	bld	r17, 4
	bset	6
	bclr	6
	lsl	r16
	lsr	r17
	rol	r18
	ror	r19
	asr	r20
	swap	r21
	sec ; and 	clc
	sen		; N
	cln
	sez
	clz
	sei
	cli
	ses
	cls
	sev
	clv
	set
	clt
	seh
	clh
	nop
	sleep
	wdr
int0_isr:
	reti
delay:	ret
