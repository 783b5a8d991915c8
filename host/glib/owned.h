// Small owners for GLib-style handles: each reference is released by a destructor instead of an
// unref call paired by hand with every way out of a function. Header-only; any target that
// includes it already links GLib.
#pragma once
#include <glib-object.h>

#include <utility>

namespace ostrelan::glib {

// Owns one reference to (or the whole of) a handle and gives it back with `Release`.
template <typename T, auto Release>
class Owned {
 public:
  Owned() = default;
  // Takes over a reference the caller holds: what *_new functions and transfer-full getters return.
  explicit Owned(T* adopted) noexcept : handle_(adopted) {}
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { reset(); }

  T* get() const noexcept { return handle_; }
  T* operator->() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }
  // Hands the reference on to a function that takes it over (transfer-full parameters).
  T* release() noexcept { return std::exchange(handle_, nullptr); }
  void reset() noexcept {
    if (T* handle = std::exchange(handle_, nullptr)) Release(handle);
  }

 private:
  T* handle_ = nullptr;
};

template <typename T>
void unref_object(T* object) {
  g_object_unref(object);
}
inline void free_text(char* text) { g_free(text); }
inline void free_object_list(GList* list) { g_list_free_full(list, g_object_unref); }

// A reference of our own to a GObject. (A new widget is not one: its floating reference is for the
// container or the window list that takes it.)
template <typename T>
using Object = Owned<T, unref_object<T>>;
// A string the caller must g_free.
using Text = Owned<char, free_text>;
using Error = Owned<GError, g_error_free>;
using HashTable = Owned<GHashTable, g_hash_table_unref>;
// A list that owns a reference to each of its objects, as search functions return them.
using ObjectList = Owned<GList, free_object_list>;

// A reference of our own to an object we were lent (transfer-none).
template <typename T>
Object<T> add_ref(T* object) {
  return Object<T>(static_cast<T*>(g_object_ref(object)));
}

// A weak reference: empty once the object is disposed. Safe to read from any thread (GWeakRef).
template <typename T>
class Weak {
 public:
  explicit Weak(T* object = nullptr) { g_weak_ref_init(&ref_, object); }
  ~Weak() { g_weak_ref_clear(&ref_); }
  Weak(const Weak&) = delete;
  Weak& operator=(const Weak&) = delete;

  void set(T* object) { g_weak_ref_set(&ref_, object); }
  // A strong reference for as long as the caller holds it, or empty.
  Object<T> get() const { return Object<T>(static_cast<T*>(g_weak_ref_get(&ref_))); }

 private:
  mutable GWeakRef ref_;
};

}  // namespace ostrelan::glib
