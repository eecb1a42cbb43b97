// The workflow stages: their header, their choices and the events the main
// window handles.

#include "stages/stages.h"

#include "mainwindow/TavrelUI_Strings.h"

namespace {

constexpr int kStageWidth = 1216;
constexpr int kHeaderHeight = 34;

}  // namespace

NamedStage::NamedStage(const std::string& name) { addHeader(name); }

NamedStage::NamedStage(const std::string& name, const fw::JSONItem& data) : OmbrixStageContainer(data) {
  addHeader(name);
}

void NamedStage::addHeader(const std::string& name) {
  Add<TavrelUI::OmbrixHeaderLarge>("header", 0, 0, kStageWidth, kHeaderHeight).SetText(name);
}
