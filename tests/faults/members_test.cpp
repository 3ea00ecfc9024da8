// Calls every member that the type library lists, through the v-table, with every odd argument.
#include <fmt/core.h>

#include <cstdio>

#include "faults/argument.h"
#include "faults/locks.h"
#include "platform/scope_exit.h"
#include "system/secure_fixture.h"
#include "system/type_library.h"

namespace tavrin::test {
namespace {

struct Function {
  std::string name;
  ULONG_PTR offset = 0;
  std::vector<Parameter> parameters;
};

std::vector<Function> functionsOf(REFIID iid) {
  const ComPtr<ITypeInfo> type = vtableOf(iid);
  std::vector<Function> functions;
  FUNCDESC* description = nullptr;
  for (UINT index = 0; SUCCEEDED(type->GetFuncDesc(index, &description)); ++index) {
    const ScopeExit release([&] { type->ReleaseFuncDesc(description); });
    Function& function =
        functions.emplace_back(nameOf(*type.Get(), *description), description->oVft);

    std::vector<BSTR> rawNames(description->cParams + 1);  // the member's own comes first
    UINT count = 0;
    type->GetNames(description->memid, rawNames.data(), description->cParams + 1, &count);
    Texts names;
    for (BSTR name : rawNames) names.push_back(narrow(_bstr_t(name, false)));
    for (int i = 0; i < description->cParams; ++i) {
      function.parameters.push_back(
          describeParameter(names[i + 1], description->lprgelemdescParam[i].tdesc));
    }
  }
  return functions;
}

// A choice for each parameter.
using Choices = std::vector<const Choice*>;

// Nothing odd; each odd value alone; all pointers null; and all that are no pointers odd at once.
std::vector<Choices> callsOf(const Function& function) {
  const std::vector<Parameter>& parameters = function.parameters;
  Choices plausible;
  for (const Parameter& parameter : parameters) plausible.push_back(&parameter.plausible);

  std::vector<Choices> calls = {plausible};
  Choices allNull = plausible;
  Choices allLow = plausible;
  Choices allHigh = plausible;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const std::vector<Choice>& odd = parameters[i].odd;
    for (const Choice& choice : odd) calls.emplace_back(plausible)[i] = &choice;
    (parameters[i].isPointer ? allNull : allLow)[i] = odd.data();
    if (!parameters[i].isPointer) allHigh[i] = &odd[1];
  }
  for (const Choices& call : {allNull, allLow, allHigh}) {
    if (std::ranges::count(calls, call) == 0) calls.push_back(call);
  }
  return calls;
}

bool lacksEveryPointer(const Function& function, const Choices& choices) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const Parameter& parameter = function.parameters[i];
    if (parameter.isPointer && choices[i] != parameter.odd.data()) return false;
  }
  return std::ranges::any_of(function.parameters, &Parameter::isPointer);
}

std::string describe(const Function& function, const Choices& choices) {
  std::string list;
  for (const Choice* choice : choices) list += (list.empty() ? "" : ", ") + choice->label;
  return fmt::format("{}({})", function.name, list);
}

// A crash ends the program before the test framework can say where it was.
const char* gRunningCall = "";

LONG WINAPI nameTheCall(EXCEPTION_POINTERS* /*exception*/) {
  std::fprintf(stderr, "Crashed in %s\n", gRunningCall);
  return EXCEPTION_EXECUTE_HANDLER;
}

HRESULT call(IUnknown* object, const Function& function, const Choices& choices) {
  std::vector<Argument> arguments(choices.size());
  std::vector<VARTYPE> types;
  std::vector<VARIANT*> values;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    choices[i]->fill(arguments[i]);
    types.push_back(arguments[i].type);
    values.push_back(&arguments[i].value);
  }
  VARIANT result{};
  EXPECT_EQ(DispCallFunc(object, function.offset, CC_STDCALL, VT_ERROR,
                         static_cast<UINT>(types.size()), types.data(), values.data(), &result),
            S_OK);
  return V_ERROR(&result);
}

struct Interface {
  const char* name;
  const IID& iid;
  const CLSID& clsid;
  ComPtr<IUnknown> (*of)(const Client&);
};

template <class Owner, class Object>
ComPtr<IUnknown> get(const ComPtr<Owner>& owner, HRESULT (Owner::*getter)(Object**)) {
  ComPtr<Object> object;
  const HRESULT result = (owner.Get()->*getter)(&object);
  if (result != S_OK) throw std::runtime_error(outcome(result));
  return object;
}

const Interface kInterfaces[] = {
    {"Job", IID_IJob, CLSID_Job, [](const Client& c) -> ComPtr<IUnknown> { return c.job; }},
    {"Device", IID_IDevice, CLSID_Device,
     [](const Client& c) { return get(c.job, &IJob::get_Device); }},
    {"JobControl", IID_IJobControl, CLSID_JobControl,
     [](const Client& c) { return get(c.job, &IJob::get_JobControl); }},
    {"CustomMagSettings", IID_ICustomMagSettings, CLSID_CustomMagSettings,
     [](const Client& c) { return get(c.control, &IJobControl::get_CustomMagSettings); }},
    {"Laminator", IID_ILaminator, CLSID_Laminator,
     [](const Client& c) { return get(c.job, &IJob::get_Laminator); }},
    {"FileSystem", IID_IFileSystem, CLSID_FileSystem,
     [](const Client& c) { return get(c.job, &IJob::get_FileSystem); }},
    {"Utilities", IID_IUtilities, CLSID_Utilities,
     [](const Client& c) { return get(c.job, &IJob::get_Utilities); }},
};

// So that members don't stop at the check for their hardware.
void fitEverything(State& state) {
  simulator::Capabilities& fitted = state.capabilities;
  fitted.contactEncoder = fitted.barcodeReader = fitted.wireless = true;
  fitted.contactlessEncoder = "mifare";
  fitted.laminator = simulator::LaminatorType::DualSided;
  state.files.contents[R"(flash\file)"] = {1, 2, 3};
}

class EveryMember : public testing::TestWithParam<Interface> {
 protected:
  void SetUp() override { mPreviousFilter = SetUnhandledExceptionFilter(nameTheCall); }

  void TearDown() override {
    SetUnhandledExceptionFilter(mPreviousFilter);
    EXPECT_GT(mCalls, 0);
    RecordProperty("cases", mCalls);
    RecordProperty("succeeded", mSucceeded);
  }

  // Whatever an earlier member has stored.
  static void shortenSearches() {
    writeSettings(
        "CommDelay: 0\r\nBroadcastRetries: 0\r\nBroadcastTimeout: 0.01\r\n"
        "BroadcastMaxDevices: 1\r\n");
  }

  void tryAll(const ComPtr<IUnknown>& object, const std::function<void()>& beforeEach = [] {}) {
    for (const Function& function : functionsOf(GetParam().iid)) {
      shortenSearches();
      for (const Choices& choices : callsOf(function)) {
        beforeEach();
        tryOne(object.Get(), function, choices);
      }
    }
  }

  void tryOne(IUnknown* object, const Function& function, const Choices& choices) {
    const std::string description = describe(function, choices);
    gRunningCall = description.c_str();
    const HRESULT result = call(object, function, choices);
    gRunningCall = "";
    const std::string said = outcome(result);
    EXPECT_TRUE(FAILED(result) || (result == S_OK && !lacksEveryPointer(function, choices)))
        << description << ": " << said;
    ++mCalls;
    mSucceeded += result == S_OK ? 1 : 0;
  }

  void tryAllWhileOpen(Family family) {
    Rig rig({.family = family, .prepare = fitEverything});
    // The Job's own members close it, use up its layers and reserve the printer for others.
    tryAll(GetParam().of(rig), [&] {
      if (GetParam().iid != IID_IJob) return;
      rig.printer.change([](State& state) { state.reservation = {}; });
      ASSERT_TRUE(ok(rig.isOpen() ? S_OK : rig.open(rig.printer.address())));
      ASSERT_TRUE(ok(rig.job->ClearGraphicsLayers()));
      ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
    });
    rig.quiet.reset();
    EXPECT_TRUE(locksAreFree(rig, rig.printer.address()));
  }

 private:
  LPTOP_LEVEL_EXCEPTION_FILTER mPreviousFilter = nullptr;
  int mCalls = 0;
  int mSucceeded = 0;
};

TEST_P(EveryMember, AnswersWhileClosed) {
  const simulator::NetworkPrinter printer;
  Client client;
  // This object alone is handed out only while a printer is open.
  if (GetParam().iid == IID_ICustomMagSettings) client.open(printer.address());
  tryAll(GetParam().of(client), [&] { client.job->Close(); });
}

// Between them these three pass every check of the model.
TEST_P(EveryMember, AnswersWhileASeries9IsOpen) { tryAllWhileOpen(Family::Series9); }
TEST_P(EveryMember, AnswersWhileASeries7IsOpen) { tryAllWhileOpen(Family::Series7); }
TEST_P(EveryMember, AnswersWhileAKvIsOpen) { tryAllWhileOpen(Family::Kv); }

// The Job itself has neither of these two states.
using EveryMemberWithoutAJob = EveryMember;

TEST_P(EveryMemberWithoutAJob, AnswersWhenItsJobIsGone) {
  const ComPtr<IUnknown> orphan = GetParam().of(Rig());
  tryAll(orphan);
}

TEST_P(EveryMemberWithoutAJob, AnswersWhenMadeByItsClassId) {
  ComPtr<IUnknown> object;
  ASSERT_EQ(CoCreateInstance(GetParam().clsid, nullptr, CLSCTX_INPROC_SERVER, GetParam().iid,
                             reinterpret_cast<void**>(object.GetAddressOf())),
            S_OK);
  tryAll(object);
}

TEST(Key, IsNotSetFromAnArrayThatHasLostItsData) {
  const SecureRig rig;
  const _variant_t key = byteArray(Bytes(16, 7));
  ASSERT_EQ(SafeArrayDestroyData(V_ARRAY(&key)), S_OK);
  EXPECT_THAT(outcome(rig.device->put_PrinterLockKey(key)), testing::HasSubstr("(65008)"));
  EXPECT_THAT(rig.printer.commands(Code::SecureAction), testing::IsEmpty());
}

std::string interfaceName(const testing::TestParamInfo<Interface>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(, EveryMember, testing::ValuesIn(kInterfaces), interfaceName);
INSTANTIATE_TEST_SUITE_P(, EveryMemberWithoutAJob,
                         testing::ValuesIn(std::begin(kInterfaces) + 1, std::end(kInterfaces)),
                         interfaceName);

}  // namespace
}  // namespace tavrin::test
