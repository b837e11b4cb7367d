#pragma once
// A shared library opened at run time. The large optional ones (sound mixing, HTTP) are loaded this way:
// linking them would make every start-up pay for loading them and the dozens of libraries they pull in.

#include <initializer_list>
#include <string>

namespace Platform {

class SharedLibrary {
  public:
    // Opens the first of `names` that loads; false with `error` saying why the last one did not.
    bool Open(std::initializer_list<const char*> names, std::string& error);
    // The address of `symbol` in the open library, or nullptr.
    void* Symbol(const char* symbol) const;
    bool isOpen() const { return handle_ != nullptr; }

    // One function of a table to fill: its name in the library and where its address goes.
    struct Slot {
        const char* symbol;
        void** address;
    };
    // Opens the first of `names` that loads and fills every slot; false with `error` naming what is missing
    // (the slots are then left as they were).
    bool Bind(std::initializer_list<const char*> names, std::initializer_list<Slot> slots,
              std::string& error);

  private:
    // Never closed: the libraries register exit handlers of their own, which must find their code.
    void* handle_ = nullptr;
};

}  // namespace Platform
