// Tasks of the variant classes whose list is given as it is (CodeList), for
// the development tool and tests that run a list of codes on the headless
// host. The grey-balanced one answers every code of the chain: the base
// codes, refinement (99), the luminance codes and 102/103.
#pragma once

#include <memory>
#include <vector>

#include "engine/CodeListTask.h"
#include "tasks/CoreGrayBalanced.h"
#include "tasks/CoreIterative.h"
#include "tasks/CoreLuminance.h"

class IterativeCodeListTask : public CodeList<CoreIterative> {
 public:
  using CodeList::CodeList;
};

class LuminanceCodeListTask : public CodeList<CoreLuminance> {
 public:
  using CodeList::CodeList;
};

class GrayBalancedCodeListTask : public CodeList<CoreGrayBalanced> {
 public:
  using CodeList::CodeList;
};

// A task of the list on the first class of the chain CoreSample,
// CoreIterative, CoreLuminance, CoreGrayBalanced that answers every code of
// it, as the application's calibrations use the simplest class that carries
// their codes (a code such as 57 means the grey download on CoreSample and
// the download with luminance from CoreLuminance on).
std::unique_ptr<CoreSample> MakeCodeListTask(const std::vector<Enums::eCS>& codes);
