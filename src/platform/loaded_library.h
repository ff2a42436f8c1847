// A C library that the program loads when it is first needed rather than at every start: its functions are
// bound by name into a table of typed pointers.
#pragma once

#include <QLibrary>

namespace nexo {

class LoadedLibrary {
public:
    // The library stays loaded for the rest of the run.
    LoadedLibrary(const QString& name, int majorVersion) : library_(name, majorVersion) {}

    template <typename Function>
    void Bind(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(library_.resolve(name));
        foundAll_ &= function != nullptr;
    }

    // Whether every function so far was found; false when the library isn't there.
    bool FoundAll() const { return foundAll_; }

private:
    QLibrary library_;
    bool foundAll_ = true;
};

}  // namespace nexo
