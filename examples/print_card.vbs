' Prints a BMP file on the front of a card: in colour if it has 24 bits a pixel, in black if 1.
'
'   cscript //nologo print_card.vbs PRINTER IMAGE.BMP
Option Explicit

Const Front = 0, Color = 0, MonoK = 2, BMP = 0, NoFill = -1

If WScript.Arguments.Count <> 2 Then
  WScript.Echo "usage: print_card.vbs PRINTER IMAGE.BMP"
  WScript.Quit 2
End If

' A script can't make a byte array itself; Utilities turns an array of numbers into one.
Function ReadBytes(job, path)
  Dim content, numbers, i, bytes
  content = CreateObject("Scripting.FileSystemObject").OpenTextFile(path).ReadAll()
  ReDim numbers(Len(content) - 1)
  For i = 0 To UBound(numbers)
    numbers(i) = Asc(Mid(content, i + 1, 1))
  Next
  If numbers(28) = 1 Then printType = MonoK Else printType = Color
  job.Utilities.VariantArrayToByteArray numbers, bytes
  ReadBytes = bytes
End Function

Dim job, image, printType, alarm
Set job = CreateObject("TavrinPrinter.Job")
image = ReadBytes(job, WScript.Arguments.Item(1))

job.Open WScript.Arguments.Item(0)
job.BuildGraphicsLayers Front, printType, 0, 0, 0, NoFill, BMP, image
' A script can't receive the job's action id, which is a typed out-parameter: 0 stands in for it.
alarm = job.PrintGraphicsLayers(1, 0)
job.Close

WScript.Echo "The printer has the card. Alarm: " & alarm
