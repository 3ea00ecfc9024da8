// The base of the six COM classes that work on a Job's printer, and the inner half of the frame
// around their members: the locks, the open check and the alarm code.
#pragma once

#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>

#include "com/call.h"
#include "com/com_class.h"
#include "core/var_utils.h"

namespace tavrin {

// Writes a result through a caller's pointer, in the form that COM has for it.
template <class Out, class Value>
void handOut(Out* out, const Value& value) {
  if constexpr (std::same_as<Value, bool>) {
    *out = toVariantBool(value);
  } else if constexpr (std::convertible_to<Value, std::string_view>) {
    *out = VarUtils::StringtoBstr(value).Detach();
  } else if constexpr (std::convertible_to<Value, std::wstring_view>) {
    *out = VarUtils::WStringtoBstr(value).Detach();
  } else {
    *out = static_cast<Out>(value);
  }
}

// For the results that a caller finds as 0 after a failure.
template <class... Out>
void setToZero(Out*... outs) {
  ((*outs = Out{}), ...);
}

// An object that a Job shares its session with.
class SessionMember {
 public:
  // Once, when the Job is built. False if an object that this one owns couldn't take part.
  virtual bool attach(const std::shared_ptr<Session>& session) {
    mSession = session;
    return true;
  }

  // False for an object of another module. A missing object needs nothing.
  static bool attachTo(IUnknown* object, const std::shared_ptr<Session>& session) {
    auto* member = dynamic_cast<SessionMember*>(ComObject::behind(object));
    return member != nullptr ? member->attach(session) : object == nullptr;
  }

 protected:
  ~SessionMember() = default;

  // Null once the Job is gone, and for an object that a caller made by its class id.
  std::shared_ptr<Session> session() const { return mSession.lock(); }

 private:
  std::weak_ptr<Session> mSession;
};

template <class Interface>
class PrinterObject : public ComClass<Interface>, public SessionMember {
 protected:
  using ComClass<Interface>::ComClass;

  // Runs body(Call&) under the device locks, and fails with whatever error it leaves in the call.
  // The report is made after the locks are released.
  template <class Body>
  HRESULT withLocks(const char* method, Body&& body) noexcept {
    HRESULT result = S_OK;
    const HRESULT reported = this->guarded(method, [&] {
      const std::shared_ptr<Session> owner = session();
      const DeviceLocks locks(owner.get());
      if (!owner) Call::fail(ErrorId::DeviceNotOpen);
      Call call(*owner, mResponse);
      body(call);
      call.check();
      result = call.result;
    });
    return reported != S_OK ? reported : result;
  }

  // The same for a member that needs an open printer.
  template <class Body>
  HRESULT onPrinter(const char* method, Body&& body) noexcept {
    return withLocks(method, [&](Call& call) {
      call.requireOpen();
      body(call);
    });
  }

  // And for one that returns the printer's alarm, which a reported failure leaves unwritten.
  template <class Body>
  HRESULT onPrinter(const char* method, short* alarmCode, Body&& body) noexcept {
    return onPrinter(method, [&](Call& call) {
      requireNonNull(alarmCode);
      body(call);
      call.check();
      handOut(alarmCode, call.response.alarmCode);
    });
  }

  // And for a property, whose value is what read(Call&) returns.
  template <class Out, class Read>
  HRESULT getProperty(const char* method, Out* out, Read&& read) noexcept {
    return onPrinter(method, [&](Call& call) {
      requireNonNull(out);
      const auto value = read(call);
      call.check();
      handOut(out, value);
    });
  }

  TQXResponse mResponse;
};

}  // namespace tavrin
