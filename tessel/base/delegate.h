// Event arguments and the callables that handlers run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "tessel/base/object.h"

class CTsEventArgs {
 public:
  constexpr CTsEventArgs() = default;
  constexpr CTsEventArgs(int32_t code, intptr_t data, CTsObject* sender, int32_t extra)
      : m_code(code), m_data(data), m_extra(extra), m_sender(sender) {}
  virtual ~CTsEventArgs() = default;

  virtual void Set(int32_t code, intptr_t data, CTsObject* sender, int32_t extra);
  virtual bool Matches(const CTsObject* sender, int32_t code) const;

  int32_t m_code = 0;
  // A pointer or an integer, as the firing event defines.
  intptr_t m_data = 0;
  int32_t m_extra = 0;
  CTsObject* m_sender = nullptr;
};

// All four values 0; passed whenever an event fires without arguments.
extern const CTsEventArgs g_emptyEventArgs;

// The bound operation: receives the target object and the arguments. Its
// result is not used by the framework.
using TsBoundFunction = int (*)(void* target, const CTsEventArgs& args);

class CTsDelegate {
 public:
  virtual ~CTsDelegate() = default;

  // The extra value is not passed on.
  virtual int Invoke(const CTsEventArgs& args, int32_t extra);
  virtual int InvokeWith(int32_t code, intptr_t data, CTsObject* sender, int32_t extra);
  virtual int Invoke(const CTsEventArgs& args) = 0;
  virtual int InvokeEmpty();
  virtual CTsDelegate* Clone() const = 0;
};

namespace tessel_detail {

template <class M>
struct MethodClass;
template <class C, class R, class A>
struct MethodClass<R (C::*)(A)> {
  using type = C;
};
template <class C, class R, class A>
struct MethodClass<R (C::*)(A) const> {
  using type = const C;
};

template <auto Method, class T>
int CallMethod(void* target, const CTsEventArgs& args) {
  T* object = static_cast<T*>(target);
  if constexpr (std::is_void_v<decltype((object->*Method)(args))>) {
    (object->*Method)(args);
    return 0;
  } else {
    return static_cast<int>((object->*Method)(args));
  }
}

}  // namespace tessel_detail

// Calls function(target, args).
class CTsMethodDelegate : public CTsDelegate {
 public:
  CTsMethodDelegate(TsBoundFunction function, void* target) : m_function(function), m_target(target) {}

  // Binds a member operation taking (const CTsEventArgs&); a virtual
  // operation runs its current override.
  //   CTsMethodDelegate::Bind<&CScreen::OnOk>(this)
  template <auto Method, class T>
  static CTsMethodDelegate Bind(T* target) {
    return CTsMethodDelegate(&tessel_detail::CallMethod<Method, T>, static_cast<void*>(target));
  }

  using CTsDelegate::Invoke;
  int Invoke(const CTsEventArgs& args) override;
  CTsDelegate* Clone() const override { return new CTsMethodDelegate(*this); }

  TsBoundFunction m_function;
  void* m_target;
};

// Calls function(target + offset, args), the offset in bytes.
class CTsOffsetDelegate : public CTsDelegate {
 public:
  CTsOffsetDelegate(TsBoundFunction function, ptrdiff_t offset, void* target)
      : m_function(function), m_offset(offset), m_target(target) {}

  // Binds a member operation of the object found offset bytes after target.
  template <auto Method>
  static CTsOffsetDelegate Bind(void* target, ptrdiff_t offset) {
    using C = typename tessel_detail::MethodClass<decltype(Method)>::type;
    return CTsOffsetDelegate(&tessel_detail::CallMethod<Method, C>, offset, target);
  }

  using CTsDelegate::Invoke;
  int Invoke(const CTsEventArgs& args) override;
  CTsDelegate* Clone() const override { return new CTsOffsetDelegate(*this); }

  TsBoundFunction m_function;
  ptrdiff_t m_offset;
  void* m_target;
};
