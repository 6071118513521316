/*
 * Plain, statically initialised descriptions of the classes a module offers. A FactoryTable lists
 * CFactoryTemplates, and each template may point to filter data whose pins point to their media
 * types. Every pointer-and-count pair gives an array and its length.
 */
#pragma once

#include "kit/com_types.h"
#include "kit/guid.h"

namespace tollimar::mux {

class CUnknown;
struct IUnknown;

struct AMOVIESETUP_MEDIATYPE {
  const CLSID* clsMajorType;
  const CLSID* clsMinorType;
};

struct AMOVIESETUP_PIN {
  const WCHAR* strName;
  BOOL bRendered;
  BOOL bOutput;
  BOOL bZero;
  BOOL bMany;
  const CLSID* clsConnectsToFilter;
  const WCHAR* strConnectsToPin;
  uint32_t nTypes;
  const AMOVIESETUP_MEDIATYPE* lpTypes;
};

struct AMOVIESETUP_FILTER {
  const CLSID* clsID;
  const WCHAR* strName;
  DWORD dwMerit;
  uint32_t nPins;
  const AMOVIESETUP_PIN* lpPin;
};

constexpr DWORD MERIT_DO_NOT_USE = 0x00200000;

using LPFNNewCOMObject = CUnknown* (*)(IUnknown* outer, HRESULT* hr);
using LPFNInitRoutine = void (*)(BOOL loading, const CLSID* clsid);

// One class the module can make: its name, class identifier, creation
// function, optional initialisation routine and registration data.
struct CFactoryTemplate {
  const WCHAR* m_Name;
  const CLSID* m_ClsID;
  LPFNNewCOMObject m_lpfnNew;
  LPFNInitRoutine m_lpfnInit;
  // When null, only the class section is registered, with no filter section.
  const AMOVIESETUP_FILTER* m_pAMovieSetup_Filter;
};

struct FactoryTable {
  const CFactoryTemplate* templates;
  int count;
};

}  // namespace tollimar::mux
