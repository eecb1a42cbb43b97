// Signature codes: one text for the C++ type of a registered function and
// one for the types a declaration text names, so the two can be compared.
//
//   i64 i32 i16 i8 u64 u32 u16 u8   integers (Integer is i64)
//   f64 f32 b                       Double, Single, Boolean
//   s o p                           String, Object (or a class), Ptr
//   R V                             a structure by reference / by value
//   &X                              ByRef of scalar X (a pointer to it)
//   v                               no result
// A signature is "<result>(<arg>,<arg>...)"; methods have "o" as their
// first argument (the object they are called on).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace plugin {

struct Object;
struct String;

namespace detail {

template <class T, class = void>
struct Code;

#define PLUGIN_SIGNATURE_CODE(T, text) \
  template <>                           \
  struct Code<T> {                      \
    static std::string get() { return text; } \
  };
PLUGIN_SIGNATURE_CODE(void, "v")
PLUGIN_SIGNATURE_CODE(long, "i64")
PLUGIN_SIGNATURE_CODE(long long, "i64")
PLUGIN_SIGNATURE_CODE(int, "i32")
PLUGIN_SIGNATURE_CODE(short, "i16")
PLUGIN_SIGNATURE_CODE(signed char, "i8")
PLUGIN_SIGNATURE_CODE(unsigned long, "u64")
PLUGIN_SIGNATURE_CODE(unsigned long long, "u64")
PLUGIN_SIGNATURE_CODE(unsigned int, "u32")
PLUGIN_SIGNATURE_CODE(unsigned short, "u16")
PLUGIN_SIGNATURE_CODE(unsigned char, "u8")
PLUGIN_SIGNATURE_CODE(double, "f64")
PLUGIN_SIGNATURE_CODE(float, "f32")
PLUGIN_SIGNATURE_CODE(bool, "b")
PLUGIN_SIGNATURE_CODE(String*, "s")
PLUGIN_SIGNATURE_CODE(Object*, "o")
PLUGIN_SIGNATURE_CODE(void*, "p")
PLUGIN_SIGNATURE_CODE(const void*, "p")
PLUGIN_SIGNATURE_CODE(String**, "&s")
PLUGIN_SIGNATURE_CODE(Object**, "&o")
#undef PLUGIN_SIGNATURE_CODE

// Pointers to other class types are structures: by reference when
// writable, by value when const. Pointers to scalars are ByRef scalars.
template <class T>
struct Code<T*, std::enable_if_t<std::is_class_v<T> && !std::is_same_v<std::remove_cv_t<T>, String> &&
                                 !std::is_same_v<std::remove_cv_t<T>, Object>>> {
  static std::string get() { return std::is_const_v<T> ? "V" : "R"; }
};
template <class T>
struct Code<T*, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_const_v<T>>> {
  static std::string get() { return "&" + Code<T>::get(); }
};

template <class... A>
std::string JoinCodes() {
  std::string out;
  ((out += (out.empty() ? "" : ","), out += Code<A>::get()), ...);
  return out;
}

}  // namespace detail

template <class Sig>
struct SignatureTraits;
template <class R, class... A>
struct SignatureTraits<R(A...)> {
  static std::string get() { return detail::Code<R>::get() + "(" + detail::JoinCodes<A...>() + ")"; }
};

template <class Sig>
std::string SignatureOf() {
  return SignatureTraits<Sig>::get();
}

// What a declaration text says, parsed.
struct ParsedDeclaration {
  std::string name;
  std::string signature;  // with "o" first for methods
  std::string error;      // non-empty when the text cannot be used
};

// How a type name outside the built-in types is to be taken.
enum class TypeKind { kUnknown, kStructure, kClass };

// Parses "Name<blanks>( [ByRef] a As Type, ... ) [As Type]". Type names are
// compared without regard to case; `lookup` tells structures and classes
// apart. An unknown type makes `error` name it.
ParsedDeclaration ParseDeclaration(std::string_view text, bool isMethod,
                                   TypeKind (*lookup)(std::string_view name, void* context),
                                   void* context);

// The code of one built-in type name ("Integer" -> "i64"), "" when not built in.
std::string BuiltinTypeCode(std::string_view typeName);

}  // namespace plugin
