' Utilities, as a script meets it.
Option Explicit

Dim failures : failures = 0
Sub Expect(what, actual, expected)
  If actual <> expected Then
    WScript.Echo what & ": got [" & actual & "], expected [" & expected & "]"
    failures = failures + 1
  End If
End Sub

Dim utilities, typed, back
Set utilities = CreateObject("TavrinPrinter.Utilities")

utilities.VariantArrayToByteArray Array(1, "2", 255), typed
Expect "byte array", VarType(typed), vbArray + vbByte
utilities.ByteArrayToVariantArray typed, back
Expect "bytes", back(0) & " " & back(1) & " " & back(2), "1 2 255"

utilities.VariantArrayToIntArray Array(-32768, 7), typed
Expect "short array", VarType(typed), vbArray + vbInteger
utilities.IntArrayToVariantArray typed, back
Expect "shorts", back(0) & " " & back(1), "-32768 7"

utilities.VariantArrayToLongArray Array(70000), typed
Expect "long array", VarType(typed), vbArray + vbLong
utilities.LongArrayToVariantArray typed, back
Expect "longs", back(0) & " " & UBound(back), "70000 0"

On Error Resume Next
utilities.VariantArrayToByteArray Array(300), typed
Dim number, text, source
number = Err.Number : text = Err.Description : source = Err.Source
On Error GoTo 0
Expect "error number", Hex(number), "80040000"
Expect "error text", text, "VariantArrayToByteArray Failed -  0x8002000a "
Expect "error source", source, "TavrinPrinter.Utilities.1"

' A fixed array comes by reference to its own array, of variants, which can take no bytes.
Dim fixed(1)
fixed(0) = 5
On Error Resume Next
utilities.VariantArrayToByteArray Array(1), fixed
number = Err.Number
On Error GoTo 0
Expect "fixed array error", Hex(number), "80020005"
Expect "fixed array", VarType(fixed) & " " & UBound(fixed) & " " & fixed(0), "8204 1 5"

If failures = 0 Then WScript.Echo "All checks passed."
