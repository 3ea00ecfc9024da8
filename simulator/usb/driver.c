// A driver for tests under Wine. It presents USB printer-class interfaces and relays their traffic
// to whoever holds the other end of the cable (see driver_interface.h).
//
// Wine hands a driver all its requests and cancellations on one thread, so nothing here is locked.
// For the same reason this must never be loaded on Windows.
// clang-format off: each of these builds on the one before it.
#include <ntddk.h>
#include <ntddpar.h>
#include <initguid.h>
#include <usbprint.h>
// clang-format on

#include "simulator/usb/driver_interface.h"

// Bytes from the printer that the host has yet to read.
typedef struct {
  LIST_ENTRY entry;
  ULONG size;
  // Bytes before this offset have gone to the host. The packet is freed once this reaches size.
  ULONG taken;
  UCHAR bytes[];
} Packet;

// The extension of a printer's device object.
typedef struct {
  struct UsbNames names;
  struct UsbBehaviour behaviour;
  struct UsbActivity activity;
  WCHAR objectNameText[32];
  // Points into objectNameText, so both have to live in the extension.
  UNICODE_STRING objectName;
  UNICODE_STRING interfacePath;

  // Set while a control handle owns this printer. The printer may still be unplugged then:
  // attaching doesn't plug it in.
  BOOLEAN attached;
  BOOLEAN pluggedIn;
  BOOLEAN heldExclusively;
  ULONG_PTR plugCount;  // a host handle keeps the count at its open, and dies when that changes

  // Packets are matched with hostReads, and hostWrites with cableReads. Each side waits in its
  // queue until a relay function finds something in the other.
  LIST_ENTRY packets;
  LIST_ENTRY hostReads;
  LIST_ENTRY hostWrites;
  LIST_ENTRY cableReads;
} Printer;

static DEVICE_OBJECT* control;

static IO_STACK_LOCATION* stackOf(IRP* irp) { return IoGetCurrentIrpStackLocation(irp); }

static NTSTATUS complete(IRP* irp, NTSTATUS status, ULONG_PTR information) {
  irp->IoStatus.Status = status;
  irp->IoStatus.Information = information;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return status;
}

// Completes a control request with as much of the answer as fits.
static NTSTATUS answer(IRP* irp, const void* bytes, ULONG size) {
  size = min(size, stackOf(irp)->Parameters.DeviceIoControl.OutputBufferLength);
  RtlCopyMemory(irp->AssociatedIrp.SystemBuffer, bytes, size);
  return complete(irp, STATUS_SUCCESS, size);
}

static BOOLEAN hasInput(IRP* irp, ULONG size) {
  return stackOf(irp)->Parameters.DeviceIoControl.InputBufferLength == size;
}

// The queue must not be empty, or its head would be taken for part of an IRP.
static IRP* oldest(LIST_ENTRY* queue) {
  return CONTAINING_RECORD(queue->Flink, IRP, Tail.Overlay.ListEntry);
}

// The IRP must leave its queue and lose its cancel routine before it is completed, since it may be
// freed from then on.
static void completeQueued(IRP* irp, NTSTATUS status, ULONG_PTR information) {
  (void)IoSetCancelRoutine(irp, NULL);
  RemoveEntryList(&irp->Tail.Overlay.ListEntry);
  complete(irp, status, information);
}

static void onCancel(DEVICE_OBJECT* device, IRP* irp) {
  UNREFERENCED_PARAMETER(device);
  // The I/O manager calls a cancel routine with this lock held and leaves the release to it. That
  // has to happen before the IRP is completed.
  IoReleaseCancelSpinLock(irp->CancelIrql);
  completeQueued(irp, STATUS_CANCELLED, 0);
}

// Callers queue a request first and then relay, so a new one can't overtake older ones. The relay
// may complete it at once, so they don't touch it again and return STATUS_PENDING either way, as a
// request marked pending requires.
static void enqueue(LIST_ENTRY* queue, IRP* irp) {
  // For a host's write this counts the bytes that the printer has taken so far, so it has to start
  // at zero.
  irp->IoStatus.Information = 0;
  IoMarkIrpPending(irp);
  (void)IoSetCancelRoutine(irp, onCancel);
  InsertTailList(queue, &irp->Tail.Overlay.ListEntry);
}

static void failAll(LIST_ENTRY* queue) {
  while (!IsListEmpty(queue)) completeQueued(oldest(queue), STATUS_DEVICE_NOT_CONNECTED, 0);
}

static ULONG lengthOf(const LIST_ENTRY* queue) {
  ULONG length = 0;
  for (const LIST_ENTRY* entry = queue->Flink; entry != queue; entry = entry->Flink) ++length;
  return length;
}

// Completes the oldest read with as many of the bytes as it has room for, and says how many.
static ULONG serveRead(LIST_ENTRY* reads, const UCHAR* bytes, ULONG size) {
  IRP* read = oldest(reads);
  size = min(size, stackOf(read)->Parameters.Read.Length);
  RtlCopyMemory(read->AssociatedIrp.SystemBuffer, bytes, size);
  completeQueued(read, STATUS_SUCCESS, size);
  return size;
}

static void dropOldestPacket(Printer* printer) { ExFreePool(RemoveHeadList(&printer->packets)); }

// As on the bus, a read ends with the packet that it takes from.
static void relayToHost(Printer* printer) {
  // With a packet of 100 bytes and reads of 64, the first read gets 64 and the second 36, even if
  // another packet is waiting. An empty packet completes one read with no bytes.
  while (!IsListEmpty(&printer->hostReads) && !IsListEmpty(&printer->packets)) {
    Packet* packet = CONTAINING_RECORD(printer->packets.Flink, Packet, entry);
    packet->taken +=
        serveRead(&printer->hostReads, packet->bytes + packet->taken, packet->size - packet->taken);
    if (packet->taken == packet->size) dropOldestPacket(printer);
  }
  // Any read still queued here has found no packet left.
  while (!IsListEmpty(&printer->hostReads) && printer->behaviour.answersEmptyReads) {
    completeQueued(oldest(&printer->hostReads), STATUS_SUCCESS, 0);
    ++printer->activity.emptyReads;
  }
}

// A write stays pending until the printer has taken all of it.
static void relayToPrinter(Printer* printer) {
  // A write of 100 bytes against cable reads of 64 gives the first read 64 and notes that in the
  // write's Information. The next read gets the other 36, and only then is the write completed. A
  // cable read never joins the bytes of two writes.
  while (!IsListEmpty(&printer->hostWrites) && !IsListEmpty(&printer->cableReads)) {
    IRP* write = oldest(&printer->hostWrites);
    const UCHAR* bytes = write->AssociatedIrp.SystemBuffer;
    const ULONG size = stackOf(write)->Parameters.Write.Length;
    ULONG taken = (ULONG)write->IoStatus.Information;
    // An empty write has nothing to hand over, so it completes without using up the cable's read,
    // though it does wait for one.
    if (size > 0) taken += serveRead(&printer->cableReads, bytes + taken, size - taken);
    write->IoStatus.Information = taken;
    if (taken == size) completeQueued(write, STATUS_SUCCESS, size);
  }
}

static void applyRedirect(Printer* printer) {
  // The link exists only while the interface is enabled. A redirect that is set earlier is applied
  // by plugIn.
  if (!printer->pluggedIn) return;
  UNICODE_STRING redirect;
  RtlInitUnicodeString(&redirect, printer->behaviour.redirect);
  // The link has to go before one of the same name can be made. With an empty redirect the new one
  // leads back to the printer's own object.
  IoDeleteSymbolicLink(&printer->interfacePath);
  IoCreateSymbolicLink(&printer->interfacePath,
                       redirect.Length > 0 ? &redirect : &printer->objectName);
}

static NTSTATUS plugIn(Printer* printer) {
  // This has to be set before applyRedirect, which otherwise does nothing. The redirect in turn
  // must follow the enabling of the interface, whose link it replaces.
  printer->pluggedIn = TRUE;
  const NTSTATUS status = IoSetDeviceInterfaceState(&printer->interfacePath, TRUE);
  if (printer->behaviour.redirect[0] != L'\0') applyRedirect(printer);
  return status;
}

static NTSTATUS unplug(Printer* printer) {
  // Closing the cable unplugs too, often after an explicit kUsbUnplug, so a second call must
  // change nothing.
  if (!printer->pluggedIn) return STATUS_SUCCESS;
  printer->pluggedIn = FALSE;
  printer->heldExclusively = FALSE;
  // Handles that are still open no longer count. Their later closes carry an old plugCount and are
  // turned away before they could lower this below zero.
  printer->activity.openHandles = 0;
  ++printer->plugCount;
  while (!IsListEmpty(&printer->packets)) dropOldestPacket(printer);
  failAll(&printer->hostReads);
  failAll(&printer->hostWrites);
  failAll(&printer->cableReads);
  return IoSetDeviceInterfaceState(&printer->interfacePath, FALSE);
}

static Printer* createPrinter(const struct UsbNames* names) {
  static int count;
  WCHAR text[32] = L"\\Device\\TavrinUsbPrinter";
  // Names the objects TavrinUsbPrinter0, TavrinUsbPrinter1 and so on. The fixed part takes 24 of
  // the 32 characters, which leaves room for seven digits and the terminator.
  _itow(count++, text + wcslen(text), 10);
  UNICODE_STRING name;
  RtlInitUnicodeString(&name, text);

  DEVICE_OBJECT* device = NULL;
  if (!NT_SUCCESS(IoCreateDevice(control->DriverObject, sizeof(Printer), &name, FILE_DEVICE_UNKNOWN,
                                 0, FALSE, &device))) {
    return NULL;
  }
  device->Flags |= DO_BUFFERED_IO | DO_BUS_ENUMERATED_DEVICE;

  Printer* printer = device->DeviceExtension;
  // The names must be in place before the interface is registered below, because its path is made
  // from what onPnp reads here.
  printer->names = *names;
  // Starts at 1 because a refused open leaves FsContext null, which then never equals the count.
  printer->plugCount = 1;
  // The name is copied because text is gone when this function returns, while applyRedirect needs
  // the name later.
  RtlCopyMemory(printer->objectNameText, text, sizeof text);
  RtlInitUnicodeString(&printer->objectName, printer->objectNameText);
  InitializeListHead(&printer->packets);
  InitializeListHead(&printer->hostReads);
  InitializeListHead(&printer->hostWrites);
  InitializeListHead(&printer->cableReads);
  if (!NT_SUCCESS(IoRegisterDeviceInterface(device, &GUID_DEVINTERFACE_USBPRINT, NULL,
                                            &printer->interfacePath))) {
    // Left in the driver's list, this device would be found by its names at the next attach,
    // without a usable interface path.
    IoDeleteDevice(device);
    return NULL;
  }
  return printer;
}

// Wine never forgets an interface, so a printer's device object is kept and used again.
static Printer* findOrCreatePrinter(const struct UsbNames* names) {
  for (DEVICE_OBJECT* device = control->DriverObject->DeviceObject; device != NULL;
       device = device->NextDevice) {
    Printer* printer = device->DeviceExtension;
    // The control device has no extension, so it must be ruled out before the names are compared.
    // The comparison covers both arrays whole, so whatever follows the terminators must be equal
    // too.
    if (device != control && RtlEqualMemory(&printer->names, names, sizeof *names)) return printer;
  }
  return createPrinter(names);
}

static NTSTATUS attach(IRP* irp) {
  if (!hasInput(irp, sizeof(struct UsbNames))) return complete(irp, STATUS_INVALID_PARAMETER, 0);
  Printer* printer = findOrCreatePrinter(irp->AssociatedIrp.SystemBuffer);
  if (printer == NULL) return complete(irp, STATUS_UNSUCCESSFUL, 0);
  if (printer->attached) return complete(irp, STATUS_DEVICE_BUSY, 0);

  printer->attached = TRUE;
  // A printer that is used again keeps its plugCount, so handles from before stay dead, but it
  // starts with default behaviour and counters at zero.
  RtlZeroMemory(&printer->behaviour, sizeof printer->behaviour);
  RtlZeroMemory(&printer->activity, sizeof printer->activity);
  // From now on this handle is a cable. Another kUsbAttach on it reaches onCableControl, which
  // rejects it.
  stackOf(irp)->FileObject->FsContext = printer;
  // The path is written over the names, as input and output share one buffer, so it must come
  // after their last use. It has no terminator; the number of bytes returned marks its end.
  return answer(irp, printer->interfacePath.Buffer, printer->interfacePath.Length);
}

static NTSTATUS behave(Printer* printer, IRP* irp) {
  if (!hasInput(irp, sizeof printer->behaviour)) return complete(irp, STATUS_INVALID_PARAMETER, 0);
  const struct UsbBehaviour* behaviour = irp->AssociatedIrp.SystemBuffer;
  // Compared before the old behaviour is overwritten, so that the link is remade only when its
  // target changes.
  const BOOLEAN redirected = wcscmp(behaviour->redirect, printer->behaviour.redirect) != 0;
  printer->behaviour = *behaviour;
  if (redirected) applyRedirect(printer);
  return complete(irp, STATUS_SUCCESS, 0);
}

static NTSTATUS onCableControl(Printer* printer, IRP* irp) {
  switch (stackOf(irp)->Parameters.DeviceIoControl.IoControlCode) {
    case kUsbPlugIn: return complete(irp, plugIn(printer), 0);
    case kUsbUnplug: return complete(irp, unplug(printer), 0);
    case kUsbBehave: return behave(printer, irp);
    case kUsbObserve:
      // These two are counted only when asked for; the other counters are kept up as things
      // happen.
      printer->activity.pendingReads = lengthOf(&printer->hostReads);
      printer->activity.pendingWrites = lengthOf(&printer->hostWrites);
      return answer(irp, &printer->activity, sizeof printer->activity);
    default: return complete(irp, STATUS_INVALID_DEVICE_REQUEST, 0);
  }
}

static NTSTATUS onCableWrite(Printer* printer, IRP* irp) {
  const ULONG size = stackOf(irp)->Parameters.Write.Length;
  Packet* packet = ExAllocatePool(NonPagedPool, sizeof(Packet) + size);
  if (packet == NULL) return complete(irp, STATUS_NO_MEMORY, 0);
  packet->size = size;
  packet->taken = 0;
  RtlCopyMemory(packet->bytes, irp->AssociatedIrp.SystemBuffer, size);
  // The packet joins the end of the queue before anything is relayed, so older bytes go first. The
  // cable's write completes at once, whether or not the host has read them.
  InsertTailList(&printer->packets, &packet->entry);
  relayToHost(printer);
  return complete(irp, STATUS_SUCCESS, size);
}

static NTSTATUS onCableRequest(IRP* irp) {
  const UCHAR function = stackOf(irp)->MajorFunction;
  Printer* printer = stackOf(irp)->FileObject->FsContext;
  // Until it is attached, a handle has no printer. Control requests can only attach it then, and
  // its opening and closing simply succeed.
  if (printer == NULL) {
    return function == IRP_MJ_DEVICE_CONTROL ? attach(irp) : complete(irp, STATUS_SUCCESS, 0);
  }
  if (function == IRP_MJ_CLOSE) {
    printer->attached = FALSE;
    return complete(irp, unplug(printer), 0);
  }
  if (function == IRP_MJ_DEVICE_CONTROL) return onCableControl(printer, irp);
  // This test comes after control requests, as plugging in must work on an unplugged printer. It
  // also keeps packets from piling up for the next plugging in.
  if (!printer->pluggedIn) return complete(irp, STATUS_DEVICE_NOT_CONNECTED, 0);
  if (function == IRP_MJ_WRITE) return onCableWrite(printer, irp);

  enqueue(&printer->cableReads, irp);
  relayToPrinter(printer);
  return STATUS_PENDING;
}

// The interface's path is made of the answers to these.
static NTSTATUS onPnp(Printer* printer, IRP* irp) {
  if (stackOf(irp)->MinorFunction != IRP_MN_QUERY_ID) return complete(irp, STATUS_NOT_SUPPORTED, 0);
  const BOOLEAN wantsDevice = stackOf(irp)->Parameters.QueryId.IdType == BusQueryDeviceID;
  // Both names have the same capacity, so this size fits either. Whoever sent the query frees the
  // buffer.
  WCHAR* id = ExAllocatePool(PagedPool, sizeof printer->names.device);
  if (id == NULL) return complete(irp, STATUS_NO_MEMORY, 0);
  wcscpy(id, wantsDevice ? printer->names.device : printer->names.instance);
  return complete(irp, STATUS_SUCCESS, (ULONG_PTR)id);
}

// Wine gives the caller a handle whatever this answers. A refused one stays dead.
static NTSTATUS onHostOpen(Printer* printer, IRP* irp) {
  const BOOLEAN exclusive = stackOf(irp)->Parameters.Create.ShareAccess == 0;
  if (!printer->pluggedIn) return complete(irp, STATUS_DEVICE_NOT_CONNECTED, 0);
  // An exclusive open fails if any handle is open, and any open fails while an exclusive one is.
  // heldExclusively may be out of date once the last handle is closed, but it is ignored while
  // openHandles is 0.
  if (printer->activity.openHandles > 0 && (exclusive || printer->heldExclusively)) {
    return complete(irp, STATUS_SHARING_VIOLATION, 0);
  }
  ++printer->activity.openHandles;
  printer->heldExclusively = exclusive;
  stackOf(irp)->FileObject->FsContext = (void*)printer->plugCount;
  return complete(irp, STATUS_SUCCESS, 0);
}

static NTSTATUS onHostControl(Printer* printer, IRP* irp) {
  if (stackOf(irp)->Parameters.DeviceIoControl.IoControlCode != IOCTL_PAR_QUERY_DEVICE_ID) {
    return complete(irp, STATUS_INVALID_DEVICE_REQUEST, 0);
  }
  // With firstAnsweredIdRequest at 2, requests 0 and 1 are told that the device is busy, and the
  // third is answered. At 0 the first one is.
  if (printer->activity.idRequests++ < printer->behaviour.firstAnsweredIdRequest) {
    return complete(irp, STATUS_DEVICE_BUSY, 0);
  }
  return answer(irp, printer->behaviour.deviceId, printer->behaviour.deviceIdLength);
}

static NTSTATUS onHostRequest(Printer* printer, IRP* irp) {
  const UCHAR function = stackOf(irp)->MajorFunction;
  if (function == IRP_MJ_PNP) return onPnp(printer, irp);
  if (function == IRP_MJ_CREATE) return onHostOpen(printer, irp);
  // Opens and id queries are handled above because they have no plug count to compare. Everything
  // else must come through a handle opened since the last plugging in.
  if ((ULONG_PTR)stackOf(irp)->FileObject->FsContext != printer->plugCount) {
    return complete(irp, STATUS_DEVICE_NOT_CONNECTED, 0);
  }

  switch (function) {
    case IRP_MJ_READ:
      enqueue(&printer->hostReads, irp);
      relayToHost(printer);
      return STATUS_PENDING;
    case IRP_MJ_WRITE:
      enqueue(&printer->hostWrites, irp);
      relayToPrinter(printer);
      return STATUS_PENDING;
    case IRP_MJ_CLOSE: --printer->activity.openHandles; return complete(irp, STATUS_SUCCESS, 0);
    default: return onHostControl(printer, irp);
  }
}

// All devices of the driver share this entry point. The control device carries the cable ends, and
// each other device is a printer as the host sees it.
static NTSTATUS dispatch(DEVICE_OBJECT* device, IRP* irp) {
  return device == control ? onCableRequest(irp) : onHostRequest(device->DeviceExtension, irp);
}

NTSTATUS DriverEntry(DRIVER_OBJECT* driver, UNICODE_STRING* registryPath) {
  UNREFERENCED_PARAMETER(registryPath);
  static const UCHAR functions[] = {IRP_MJ_CREATE, IRP_MJ_CLOSE,          IRP_MJ_READ,
                                    IRP_MJ_WRITE,  IRP_MJ_DEVICE_CONTROL, IRP_MJ_PNP};
  // Each entry is one byte, so sizeof is also the number of entries.
  for (size_t i = 0; i < sizeof functions; ++i) driver->MajorFunction[functions[i]] = dispatch;

  UNICODE_STRING name = RTL_CONSTANT_STRING(L"\\Device\\TavrinUsb");
  UNICODE_STRING link = RTL_CONSTANT_STRING(L"\\??\\TavrinUsb");
  const NTSTATUS status = IoCreateDevice(driver, 0, &name, FILE_DEVICE_UNKNOWN, 0, FALSE, &control);
  if (!NT_SUCCESS(status)) return status;
  control->Flags |= DO_BUFFERED_IO;
  return IoCreateSymbolicLink(&link, &name);
}
