/*
 * Builds, for a parameter's type and name, one plausible value and a list of odd ones. Nothing is
 * allocated up front: each Choice holds a function that fills an Argument when a call is prepared,
 * so each Argument gets resources of its own. A Content first fills `owned`, sometimes with
 * `referenced` behind it; byValue() or pointerTo() then derives from it what the call receives.
 * The Argument must stay where it is, as pointers lead into it.
 */
#include "faults/argument.h"

#include <fmt/core.h>

#include <cstring>
#include <limits>
#include <map>

#include "core/text.h"
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

// Arrays are as long as a key, so that a check of the length alone lets them through.
constexpr ULONG kKeySize = 32;

// Fills the `owned` VARIANT of an argument.
using Content = std::function<void(Argument&)>;

// Each run makes a new copy and detaches it, so `owned` becomes its sole owner and two Arguments
// never free the same string or array.
Content holding(const _variant_t& variant) {
  return [variant](Argument& argument) { argument.owned = _variant_t(variant).Detach(); };
}

// A null array, string, object or reference.
Content nullOf(VARTYPE type) {
  // Sets the type alone and relies on the VARIANT being zeroed, which leaves the pointer null.
  return [type](Argument& argument) { V_VT(&argument.owned) = type; };
}

// Moves the content to `referenced` and points `owned` at its data field, so that VT_I4 becomes
// VT_BYREF | VT_I4. VariantClear does not free through VT_BYREF, so the content is freed once, by
// way of `referenced`.
Content referenceTo(const Content& content) {
  return [content](Argument& argument) {
    content(argument);
    argument.referenced = argument.owned;
    V_VT(&argument.owned) |= VT_BYREF;
    V_BYREF(&argument.owned) = &V_BYREF(&argument.referenced);
  };
}

// Here the reference leads to the whole VARIANT, so the content's type has to be read from there.
Content inVariable(const Content& content) {
  return [content](Argument& argument) {
    content(argument);
    argument.referenced = argument.owned;
    V_VT(&argument.owned) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&argument.owned) = &argument.referenced;
  };
}

// The VARIANT says `claimed`, but the array is made of `actual`. A bound is a count and then a
// lower index: {32, -5} runs from -5 to 26.
Content arrayOf(VARTYPE claimed, VARTYPE actual, std::vector<SAFEARRAYBOUND> bounds) {
  return [=](Argument& argument) mutable {
    V_VT(&argument.owned) = VT_ARRAY | claimed;
    V_ARRAY(&argument.owned) =
        SafeArrayCreate(actual, static_cast<UINT>(bounds.size()), bounds.data());
  };
}

// The descriptor remains and still states 32 elements.
void arrayWithoutData(Argument& argument) {
  arrayOf(VT_UI1, VT_UI1, {{kKeySize, 0}})(argument);
  SafeArrayDestroyData(V_ARRAY(&argument.owned));
}

// Code that follows references until it meets a value would never finish.
void referenceToItself(Argument& argument) {
  V_VT(&argument.owned) = VT_BYREF | VT_VARIANT;
  V_VARIANTREF(&argument.owned) = &argument.owned;
}

std::vector<Choice> oddVariants() {
  const Choice values[] = {
      {"a number", holding(7L)},
      {"a text", holding(L"text")},
      {"a null text", nullOf(VT_BSTR)},
      {"a null object", nullOf(VT_DISPATCH)},
      {"a null array of bytes", nullOf(VT_ARRAY | VT_UI1)},
      {"a null array of VARIANTs", nullOf(VT_ARRAY | VT_VARIANT)},
      {"no bytes", arrayOf(VT_UI1, VT_UI1, {{0, 0}})},
      {"one byte", arrayOf(VT_UI1, VT_UI1, {{1, 0}})},
      {"bytes counted from -5", arrayOf(VT_UI1, VT_UI1, {{kKeySize, -5}})},
      {"bytes in two dimensions", arrayOf(VT_UI1, VT_UI1, {{kKeySize, 0}, {kKeySize, 0}})},
      {"bytes that were freed", arrayWithoutData},
      {"bytes said to be VARIANTs", arrayOf(VT_VARIANT, VT_UI1, {{kKeySize, 0}})},
      {"bytes said to be longs", arrayOf(VT_I4, VT_UI1, {{kKeySize, 0}})},
      {"null texts", arrayOf(VT_BSTR, VT_BSTR, {{kKeySize, 0}})},
      {"empty VARIANTs", arrayOf(VT_VARIANT, VT_VARIANT, {{kKeySize, 0}})},
      {"mixed VARIANTs", holding(variantArray({1L, L"text", byteArray(Bytes(2)), 1e30}))},
  };
  std::vector<Choice> variants = {
      {"VT_EMPTY", nullOf(VT_EMPTY)},
      {"VT_NULL", nullOf(VT_NULL)},
      {"an unknown type", nullOf(0x0FF0)},
      {"a null reference to a VARIANT", nullOf(VT_BYREF | VT_VARIANT)},
      {"a null reference to a number", nullOf(VT_BYREF | VT_I4)},
      {"a null reference to bytes", nullOf(VT_BYREF | VT_ARRAY | VT_UI1)},
      {"a null reference to VARIANTs", nullOf(VT_BYREF | VT_ARRAY | VT_VARIANT)},
      {"a reference to itself", referenceToItself},
  };
  // Each value is used three ways: plain, by reference and in a variable. Wrapping goes one level
  // deep, since an Argument has one `referenced`.
  for (const Choice& value : values) {
    variants.push_back(value);
    variants.push_back({"a reference to " + value.label, referenceTo(value.fill)});
    variants.push_back({"a variable with " + value.label, inVariable(value.fill)});
  }
  return variants;
}

// The copy has to follow the fill. It is bitwise, so `value` shares the string or array that
// `owned` still owns.
Choice byValue(VARTYPE type, const Choice& content) {
  return {content.label, [type, fill = content.fill](Argument& argument) {
            fill(argument);
            argument.type = type;
            argument.value = argument.owned;
          }};
}

// The address travels as an integer of pointer size on a 64-bit target.
void pass(Argument& argument, void* pointer) {
  argument.type = VT_UI8;
  V_BYREF(&argument.value) = pointer;
}

Choice pointerTo(const Choice& content) {
  return {content.label, [fill = content.fill](Argument& argument) {
            fill(argument);
            pass(argument, &argument.owned);
          }};
}

// Room for a result, which the argument then owns.
Choice pointerTo(VARTYPE type) {
  // The type is set before the call, so whatever the callee stores, such as a BSTR or an
  // interface, is released with the Argument.
  return {"room", [type](Argument& argument) {
            V_VT(&argument.owned) = type;
            pass(argument, &V_BYREF(&argument.owned));
          }};
}

Parameter pointer(const TYPEDESC& target) {
  Parameter parameter{.isPointer = true,
                      .odd = {{"null", [](Argument& argument) { pass(argument, nullptr); }}}};
  switch (target.vt) {
    case VT_BSTR: parameter.plausible = pointerTo(VT_BSTR); break;
    case VT_PTR: parameter.plausible = pointerTo(VT_UNKNOWN); break;
    case VT_VARIANT:
      parameter.plausible = pointerTo({"VT_EMPTY", nullOf(VT_EMPTY)});
      for (const Choice& variant : oddVariants()) parameter.odd.push_back(pointerTo(variant));
      break;
    default: parameter.plausible = pointerTo(VT_I8);
  }
  return parameter;
}

template <class Number>
Choice numberChoice(VARTYPE type, Number value) {
  return {fmt::format("{}", value), [=](Argument& argument) {
            argument.type = type;
            std::memcpy(&V_I8(&argument.value), &value, sizeof value);
          }};
}

// Expects a lower-case name. A value must fit the parameter's type, because number() casts it:
// 1000 would become 232 in a byte.
int plausibleNumber(const std::string& name) {
  const std::map<std::string, int> byEnding = {{"panel", 128},
                                               {"path", 1000},
                                               {"year", 2030},
                                               {"wirelesssecurity", WPA2},
                                               {"wirelesscrypto", CCMP}};
  for (const auto& [ending, value] : byEnding) {
    if (name.ends_with(ending)) return value;
  }
  return 1;
}

template <class Number>
Parameter number(const std::string& name, VARTYPE type, std::initializer_list<Number> more) {
  using Limits = std::numeric_limits<Number>;
  // For floats, lowest() is the most negative value, whereas min() would be a tiny positive one.
  Parameter parameter{
      .plausible = numberChoice(type, static_cast<Number>(plausibleNumber(name))),
      .odd = {numberChoice(type, Limits::lowest()), numberChoice(type, Limits::max())}};
  for (const Number value : more) parameter.odd.push_back(numberChoice(type, value));
  return parameter;
}

Parameter text(const std::string& name) {
  const std::map<std::string, const char*> known = {{"devicename", "127.0.0.1"},
                                                    {"directory", "flash"},
                                                    {"bssid", "2:0:0:0:0:1"},
                                                    {"filename", R"(flash\file)"}};
  const auto found = known.find(name);
  const char* plausible = found != known.end() ? found->second : "1";
  // The format codes mix placeholders of several formatters with markup and a lone surrogate,
  // which has no valid UTF-8 form. The long text exceeds what a 16-bit length can hold, 65,535.
  return {.plausible = byValue(VT_BSTR, {plausible, holding(plausible)}),
          .odd = {byValue(VT_BSTR, {"null", nullOf(VT_BSTR)}),
                  byValue(VT_BSTR, {"empty", holding(L"")}),
                  byValue(VT_BSTR, {"format codes", holding(L"%s%n{}{0}%1<&\xD800")}),
                  byValue(VT_BSTR, {"very long", holding(std::wstring(70'000, 'x').c_str())})}};
}

Parameter variant(const std::string& name) {
  const Bytes bytes = name.ends_with("key") ? Bytes(kKeySize, 7) : bitmap(24);
  Parameter parameter{.plausible = byValue(VT_VARIANT, {"bytes", holding(byteArray(bytes))})};
  for (const Choice& odd : oddVariants()) parameter.odd.push_back(byValue(VT_VARIANT, odd));
  return parameter;
}

}  // namespace

// `value` is not cleared: it shares what `owned` holds or is a bare pointer, and would be freed
// twice.
Argument::~Argument() {
  VariantClear(&owned);
  VariantClear(&referenced);
}

Parameter describeParameter(std::string name, const TYPEDESC& type) {
  name = toLower(name);  // a type library keeps one spelling of each name
  // Nobody can tell that a buffer is shorter than its owner says.
  if (name == "bytecount") {
    return {.plausible = numberChoice(VT_I4, 1),
            .odd = {numberChoice(VT_I4, INT_MIN), numberChoice(VT_I4, -1), numberChoice(VT_I4, 0)}};
  }
  switch (type.vt) {
    case VT_PTR: return pointer(*type.lptdesc);
    case VT_BSTR: return text(name);
    case VT_VARIANT: return variant(name);
    case VT_UI1: return number<std::uint8_t>(name, VT_UI1, {});
    // A VARIANT_BOOL has 16 bits, with -1 for true and 0 for false, so it shares the values of a
    // short.
    case VT_BOOL:
    case VT_I2: return number<std::int16_t>(name, VT_I2, {-1, 0});
    case VT_USERDEFINED:  // an enumeration
    case VT_I4: return number<std::int32_t>(name, VT_I4, {-1, 0, 99});
    case VT_R4: return number<float>(name, VT_R4, {0, std::numeric_limits<float>::quiet_NaN()});
    default: throw std::runtime_error(fmt::format("no values for {}, of type {}", name, type.vt));
  }
}

}  // namespace tavrin::test
