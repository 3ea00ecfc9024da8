#include "system/type_library.h"

#include <stdexcept>

#include "platform/scope_exit.h"

namespace tavrin::test {
namespace {

constexpr std::size_t kDispatchSlots = 7;
constexpr UINT kVtableHalf = static_cast<UINT>(-1);

void require(HRESULT result) {
  if (FAILED(result)) throw std::runtime_error("type library: " + outcome(result));
}

}  // namespace

// A dual interface is described twice, and only this description leaves out the inherited members.
ComPtr<ITypeInfo> vtableOf(REFIID iid) {
  ComPtr<ITypeLib> library;
  require(LoadTypeLibEx(libraryPath().c_str(), REGKIND_NONE, &library));
  ComPtr<ITypeInfo> dispatch;
  require(library->GetTypeInfoOfGuid(iid, &dispatch));
  HREFTYPE reference = 0;
  require(dispatch->GetRefTypeOfImplType(kVtableHalf, &reference));
  ComPtr<ITypeInfo> vtable;
  require(dispatch->GetRefTypeInfo(reference, &vtable));
  return vtable;
}

std::string nameOf(ITypeInfo& type, const FUNCDESC& function) {
  OutText name;
  require(type.GetDocumentation(function.memid, &name, nullptr, nullptr, nullptr));
  if (function.invkind == INVOKE_FUNC) return name.str();
  return (function.invkind == INVOKE_PROPERTYGET ? "get_" : "put_") + name.str();
}

void expectMembers(REFIID iid, const std::vector<Member>& expected) {
  const ComPtr<ITypeInfo> type = vtableOf(iid);
  std::vector<Member> members;
  FUNCDESC* function = nullptr;
  for (UINT index = 0; SUCCEEDED(type->GetFuncDesc(index, &function)); ++index) {
    const ScopeExit release([&] { type->ReleaseFuncDesc(function); });
    const std::string name = nameOf(*type.Get(), *function);
    OutText help;
    require(type->GetDocumentation(function->memid, nullptr, &help, nullptr, nullptr));
    EXPECT_NE(help.str(), "") << name;
    EXPECT_EQ(function->oVft, (kDispatchSlots + index) * sizeof(void*)) << name;
    members.push_back({name, function->memid});
  }
  EXPECT_THAT(members, testing::ElementsAreArray(expected));
}

}  // namespace tavrin::test
