#pragma once

#include <string>

#include "kit/registration_data.h"

namespace tollimar::mux {

// Registers (or unregisters) every class of the table in the registry store
// "Tollimar.reg" of the program folder: the class with its module path and,
// for templates with filter data, the filter's name, merit and pins.
// Unregistering what is not registered succeeds and changes nothing.
HRESULT AMovieDllRegisterServer2(const FactoryTable& table, BOOL do_register);

// Registry sections used for one class.
std::string ClassSection(const CLSID& clsid);
std::string FilterSection(const CLSID& clsid);

}  // namespace tollimar::mux
