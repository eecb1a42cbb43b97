// What the option-card pages' member classes share in the tests: the
// cards are members of the page's own panel and radio-button classes, and
// a member made without an index is member 0 with the page's handlers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "fw/color.h"
#include "globals/ClassicColours.h"

namespace card_members {

// Card 0's form as the members' classes know it.
struct MemberZeroForm {
  const char* panelName;
  const char* radioName;
  fw::Color fill;
  bool radioOn;
};

// The cards are members of the page's own classes, made with their index;
// one made without an index is member 0 with the form's design and the
// page's handlers, which choose card 0.
template <class Panel, class Radio, class Page>
void ExpectCardMembersOfTheirClasses(Page& page, const MemberZeroForm& form) {
  for (int64_t i = 0; i < page.cards.Count(); ++i) {
    EXPECT_NE(dynamic_cast<Panel*>(&page.cards.Panel(i)), nullptr) << i;
    EXPECT_NE(dynamic_cast<Radio*>(&page.cards.Radio(i)), nullptr) << i;
  }
  page.cards.Choose(1);
  auto& panel = page.template Add<Panel>(form.panelName, 172, 170, 800, 150, page);
  EXPECT_EQ(panel.Index(), 0);
  EXPECT_EQ(panel.FillColor(), form.fill);
  EXPECT_EQ(panel.BorderThickness(), 1);
  EXPECT_FALSE(panel.onMouseDown(5, 5));
  EXPECT_TRUE(page.cards.Radio(0).Value());
  EXPECT_FALSE(page.cards.Radio(1).Value());
  page.cards.Choose(1);
  auto& radio = page.template Add<Radio>(form.radioName, 193, 238, 17, 16, page);
  EXPECT_EQ(radio.Index(), 0);
  EXPECT_EQ(radio.Value(), form.radioOn);
  radio.onAction();
  EXPECT_TRUE(page.cards.Radio(0).Value());
  EXPECT_FALSE(page.cards.Radio(1).Value());
  EXPECT_EQ(page.cards.Panel(0).FillColor(), ClassicColours::kRect);
}

}  // namespace card_members
