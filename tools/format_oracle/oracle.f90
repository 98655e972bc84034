! Reads conversion cases, one a line, and appends what this compiler's
! runtime library makes of each:
!   W8 <layout> <binary64 bits, hex>    ->  |<field written>|
!   W4 <layout> <binary32 bits, hex>    ->  |<field written>|
!   WI <layout> <integer>               ->  |<field written>|
!   R8 <layout> |<field>|               ->  <binary64 bits, hex> or ERR
!   R4 <layout> |<field>|               ->  <binary32 bits, hex> or ERR
!   RI <layout> |<field>|               ->  <integer> or ERR
program oracle
  use, intrinsic :: iso_fortran_env, only: int32, int64, real32, real64
  implicit none
  character(len=400) :: line
  character(len=8) :: kind
  character(len=40) :: layout
  character(len=400) :: out
  character(len=60) :: fmt
  integer :: ios, first, last, last_blank
  integer(int64) :: bits8
  integer(int32) :: bits4, value
  real(real64) :: x8
  real(real32) :: x4

  do
    read (*, '(A)', iostat=ios) line
    if (ios /= 0) exit
    read (line, *) kind, layout
    fmt = '(' // trim(layout) // ')'
    last_blank = index(trim(line), ' ', back=.true.)
    first = index(line, '|')
    last = index(line, '|', back=.true.)
    select case (trim(kind))
    case ('W8')
      read (line(last_blank + 1:), '(Z16)') bits8
      x8 = transfer(bits8, x8)
      write (out, fmt) x8
      write (*, '(A)') trim(line) // ' |' // out(1:len_trim(out)) // '|'
    case ('W4')
      read (line(last_blank + 1:), '(Z8)') bits4
      x4 = transfer(bits4, x4)
      write (out, fmt) x4
      write (*, '(A)') trim(line) // ' |' // out(1:len_trim(out)) // '|'
    case ('WI')
      read (line(last_blank + 1:), *) value
      write (out, fmt) value
      write (*, '(A)') trim(line) // ' |' // out(1:len_trim(out)) // '|'
    case ('R8')
      read (line(first + 1:last - 1), fmt, iostat=ios) x8
      if (ios == 0) then
        write (out, '(Z16.16)') transfer(x8, bits8)
      else
        out = 'ERR'
      end if
      write (*, '(A)') line(1:last) // ' ' // trim(out)
    case ('R4')
      read (line(first + 1:last - 1), fmt, iostat=ios) x4
      if (ios == 0) then
        write (out, '(Z8.8)') transfer(x4, bits4)
      else
        out = 'ERR'
      end if
      write (*, '(A)') line(1:last) // ' ' // trim(out)
    case ('RI')
      read (line(first + 1:last - 1), fmt, iostat=ios) value
      if (ios == 0) then
        write (out, '(I0)') value
      else
        out = 'ERR'
      end if
      write (*, '(A)') line(1:last) // ' ' // trim(out)
    end select
  end do
end program oracle
