// What the simulator and its USB driver say to each other. This header is C as well as C++, and
// expects the platform's types, from either side of the kernel boundary.
//
// Each handle on the control device is the far end of one printer's cable. Reading it takes what
// the host writes, writing it supplies what the host reads, and closing it unplugs the printer.
#pragma once

enum {
  kUsbNameCapacity = 200,
  kUsbDeviceIdCapacity = 2048,
};

enum UsbRequest {
  // Must come first. Takes a UsbNames and answers with the interface's path, in UTF-16.
  kUsbAttach = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x800, METHOD_BUFFERED, FILE_ANY_ACCESS),
  kUsbPlugIn = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x801, METHOD_BUFFERED, FILE_ANY_ACCESS),
  kUsbUnplug = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x802, METHOD_BUFFERED, FILE_ANY_ACCESS),
  // Takes a UsbBehaviour.
  kUsbBehave = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x803, METHOD_BUFFERED, FILE_ANY_ACCESS),
  // Answers with a UsbActivity.
  kUsbObserve = CTL_CODE(FILE_DEVICE_UNKNOWN, 0x804, METHOD_BUFFERED, FILE_ANY_ACCESS),
};

struct UsbNames {
  WCHAR device[kUsbNameCapacity];    // "USB\VID_1234&PID_00AB"
  WCHAR instance[kUsbNameCapacity];  // tells printers of one kind apart
};

struct UsbBehaviour {
  char deviceId[kUsbDeviceIdCapacity];
  ULONG deviceIdLength;
  ULONG firstAnsweredIdRequest;      // those before it, counted from 0, are refused
  BOOLEAN answersEmptyReads;         // in place of keeping a read pending
  WCHAR redirect[kUsbNameCapacity];  // the object that an open reaches instead, unless empty
};

struct UsbActivity {
  ULONG openHandles;
  ULONG pendingReads;
  ULONG pendingWrites;
  ULONG idRequests;
  ULONG emptyReads;  // answered at once with no bytes
};
