// What the built type library says of an interface. Compiled callers depend on the order of the
// members and late-bound ones on their DISPIDs, so neither may ever change.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "system/library.h"

namespace tavrin::test {

// A method under its own name, or an accessor as in the header: "get_CardType", "put_CardType".
struct Member {
  std::string name;
  DISPID id = 0;

  bool operator==(const Member&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Member& member) {
    return out << member.name << " = " << member.id;
  }
};

// The interface's own members, in the order of its v-table.
ComPtr<ITypeInfo> vtableOf(REFIID iid);

// In the form of Member::name.
std::string nameOf(ITypeInfo& type, const FUNCDESC& function);

// Fails the test unless the interface has just these members after those of IDispatch, in this
// order in its v-table, each with a help string.
void expectMembers(REFIID iid, const std::vector<Member>& expected);

}  // namespace tavrin::test
