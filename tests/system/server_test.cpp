/*
 * Exercises the library as a COM server, from outside: its registration, its class factories, its
 * unloading and its aggregation. The registration test changes the real registry, first removing
 * the entries and then writing them twice, and so ends with the library registered. The other
 * tests get their factories from COM or straight from the exported entry point. The unloading test
 * counts on nothing else in the process still holding an object, a factory or a lock.
 */
#include <cstdlib>

#include "platform/handle.h"
#include "system/library.h"

namespace tavrin::test {
namespace {

constexpr char kEventSourceKey[] =
    R"(SYSTEM\CurrentControlSet\Services\EventLog\Application\Pelko QLT Series Card Printer)";

// The /s keeps regsvr32 from showing message boxes, which would block the test. The quotes allow
// for spaces in the path.
int regsvr32(const std::string& options) {
  return std::system(("regsvr32 /s " + options + " \"" + libraryPath().string() + '"').c_str());
}

// A null name reads the key's default value. Any failure gives "(missing)", which no expected text
// equals, and variables in a path are left unexpanded.
std::string registryText(HKEY root, const std::string& key, const char* name = nullptr) {
  char text[MAX_PATH] = {};
  DWORD size = sizeof text;
  const LSTATUS status =
      RegGetValueA(root, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, nullptr, text, &size);
  return status == ERROR_SUCCESS ? text : "(missing)";
}

bool classesKeyExists(const std::string& key) {
  RegKey handle;
  return RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, handle.put()) == ERROR_SUCCESS;
}

const struct {
  std::string name;
  std::string clsid;
} kClasses[] = {
    {"Utilities", "{1DDB7CC2-C04F-4432-A286-A84FB0545335}"},
    {"CustomMagSettings", "{9C8BC933-215D-4961-9F85-2ABC11F2F9A0}"},
    {"Device", "{66CAC209-8EA3-4308-990A-F2B5AD38A12E}"},
    {"JobControl", "{05D8B0D6-1FBD-4DF9-B261-3A579F585D87}"},
    {"FileSystem", "{A3250E26-5974-457E-85E3-FE41958F9C10}"},
    {"Laminator", "{3A36272A-DF5E-48EB-94C8-A70EDC269057}"},
    {"Job", "{840177AB-C69A-463C-8FAF-8137489EF565}"},
};

TEST(Server, UnregistersAndRegistersThroughRegsvr32) {
  const std::string appId = "{9EACDE35-D6B1-49B8-BDBB-737D297774E0}";
  const std::string typeLibrary = R"(TypeLib\{1D2498AA-D4EB-4F0C-975E-C7B157B0C2DA}\1.0)";
  const std::string path = libraryPath().string();

  EXPECT_EQ(regsvr32("/u"), 0);
  for (const auto& [name, clsid] : kClasses) {
    EXPECT_FALSE(classesKeyExists("TavrinPrinter." + name));
    EXPECT_FALSE(classesKeyExists("TavrinPrinter." + name + ".1"));
    EXPECT_FALSE(classesKeyExists("CLSID\\" + clsid));
  }
  EXPECT_FALSE(classesKeyExists("AppID\\" + appId));
  EXPECT_FALSE(classesKeyExists(typeLibrary));
  // The parent key is shared with all other software, so unregistering must not take it along.
  EXPECT_TRUE(classesKeyExists("AppID"));
  // The event source survives, because the Event Viewer needs the message file to show records
  // that were logged earlier.
  EXPECT_EQ(registryText(HKEY_LOCAL_MACHINE, kEventSourceKey, "EventMessageFile"), path);

  EXPECT_EQ(regsvr32(""), 0);
  // The second time, every entry exists already, and that must not be an error.
  EXPECT_EQ(regsvr32(""), 0);
  const auto text = [](const std::string& key, const char* name = nullptr) {
    return registryText(HKEY_CLASSES_ROOT, key, name);
  };
  for (const auto& [name, clsid] : kClasses) {
    const std::string progId = "TavrinPrinter." + name;
    const std::string key = "CLSID\\" + clsid;
    EXPECT_EQ(text(progId), name + " Class");
    EXPECT_EQ(text(progId + "\\CLSID"), clsid);
    EXPECT_EQ(text(progId + "\\CurVer"), progId + ".1");
    EXPECT_EQ(text(progId + ".1\\CLSID"), clsid);
    EXPECT_EQ(text(key + "\\ProgID"), progId + ".1");
    EXPECT_EQ(text(key + "\\VersionIndependentProgID"), progId);
    EXPECT_EQ(text(key + "\\InprocServer32"), path);
    EXPECT_EQ(text(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // Registry keys are found in any case, but a value is compared here letter by letter, so the
    // lower-case "4f0c" is part of what is expected.
    EXPECT_EQ(text(key + "\\TypeLib"), "{1D2498AA-D4EB-4f0c-975E-C7B157B0C2DA}");
    EXPECT_TRUE(classesKeyExists(key + "\\Programmable"));
  }
  EXPECT_EQ(text("AppID\\" + appId), "TAVRINPRINTER.DLL");
  EXPECT_EQ(text("AppID\\" + appId, "AppID"), appId);
  EXPECT_EQ(text(typeLibrary + "\\0\\win64"), path);
}

bool staysLoaded() {
  // A delay of zero asks COM to unload at once instead of after its usual wait.
  CoFreeUnusedLibrariesEx(0, 0);
  // GetModuleHandleW adds no reference, so asking does not itself keep the library loaded.
  return GetModuleHandleW(L"TavrinPrinter.dll") != nullptr;
}

ComPtr<IClassFactory> utilitiesFactory() {
  ComPtr<IClassFactory> factory;
  CoGetClassObject(CLSID_Utilities, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(&factory));
  return factory;
}

TEST(Server, UnloadsWhenNoObjectAndNoLockRemains) {
  auto utilities = create<IUtilities>(CLSID_Utilities);
  // A failure, since throwing gives the runtime state of its own on this thread.
  EXPECT_NE(outcome(utilities->IntArrayToVariantArray(_variant_t(), nullptr)), "S_OK");
  EXPECT_TRUE(staysLoaded());

  utilitiesFactory()->LockServer(TRUE);
  // No object is left now, and only the lock keeps the library in memory.
  utilities.Reset();
  EXPECT_TRUE(staysLoaded());

  // The factory used here is a temporary, released by the end of the statement, so it can't hold
  // the library at the check below.
  utilitiesFactory()->LockServer(FALSE);
  EXPECT_FALSE(staysLoaded());
}

TEST(Server, HandsOutOneFactoryForEachOfItsClassesOnly) {
  // Both temporaries live until the comparison is done, so equal pointers mean one object and not
  // an address used twice.
  EXPECT_EQ(utilitiesFactory().Get(), utilitiesFactory().Get());

  const Library library(LoadLibraryW(libraryPath().c_str()));
  void* entry = reinterpret_cast<void*>(GetProcAddress(library.get(), "DllGetClassObject"));
  const auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(entry);
  // Starting from an address that is not null shows that the failed call clears the result itself.
  void* factory = &factory;
  EXPECT_EQ(getClassObject(IID_IUtilities, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(factory, nullptr);
  EXPECT_EQ(getClassObject(CLSID_Utilities, IID_IClassFactory, nullptr), E_POINTER);
}

TEST(Server, LetsItsObjectsBeAggregated) {
  struct Outer : IUnknown {
    // No interface is ever given out here, and E_ABORT marks a query that was passed on to the
    // outer object.
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_ABORT; }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    ULONG references = 1;
  } outer;

  ComPtr<IUnknown> inner;
  ComPtr<IUtilities> utilities;
  // COM allows an aggregated object to be created only through IUnknown, so asking for another
  // interface must fail.
  EXPECT_EQ(utilitiesFactory()->CreateInstance(&outer, IID_PPV_ARGS(&utilities)),
            CLASS_E_NOAGGREGATION);
  ASSERT_TRUE(ok(utilitiesFactory()->CreateInstance(&outer, IID_PPV_ARGS(&inner))));
  ASSERT_TRUE(ok(inner.As(&utilities)));

  // The outer object's own reference and the one taken through `utilities`, which counts on the
  // outer object.
  EXPECT_EQ(outer.references, 2U);
  ComPtr<IDispatch> dispatch;
  // The query goes to the outer object, though the inner one does have IDispatch to offer.
  EXPECT_EQ(utilities.As(&dispatch), E_ABORT);
  utilities.Reset();
  // The inner IUnknown keeps a count of its own, and zero means that the object is gone.
  EXPECT_EQ(inner.Reset(), 0U);
  EXPECT_EQ(outer.references, 1U);
}

}  // namespace
}  // namespace tavrin::test
