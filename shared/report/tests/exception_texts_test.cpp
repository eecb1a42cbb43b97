// The frame decoder, the cleaned stack of a thrown exception and the class
// names of exceptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/RuntimeExceptionExtension.h"

// External linkage: the stack names only functions the program exports.
namespace report_test {
// Kept from being inlined so that it has a stack frame of its own, which the test below expects at
// the front.
[[gnu::noinline]] void ThrowFromNamedFunction() { throw fw::NilObjectException("test"); }
}  // namespace report_test

namespace {

using RuntimeExceptionExtension::CleanMangledFunction;
using RuntimeExceptionExtension::CleanStack;
using RuntimeExceptionExtension::ParseParams;

// A raw frame and the declaration it should become; an empty cleaned text means that the frame is
// dropped.
struct FrameCase {
  const char* frame;
  const char* cleaned;
};

// A frame reads name%result%parameters. An empty result makes a Sub, any other a Function. A first
// parameter naming the class before the first dot is left out, as in o<App> for App.Event_Close.
// Marks before the method name change the wording: $ gives extends to the first parameter, = gives
// assigns to the last, * gives paramarray to the last and # makes an Event. So
// Utils.$AbsoluteLeft%i8%o<RectControl> becomes a Function with "extends RectControl" that returns
// int64.
const FrameCase kFrames[] = {
    {"App.Event_Close%%o<App>", "Sub App.Event_Close()"},
    {"App.Event_UnhandledException%b%o<App>o<RuntimeException>",
     "Function App.Event_UnhandledException( RuntimeException ) as boolean"},
    {"App.AmbientHighLevel%f4%o<App>", "Function App.AmbientHighLevel() as single"},
    {"App.AddArchitecureToTitle%%o<App>&s", "Sub App.AddArchitecureToTitle( byref string )"},
    {"TextPromptWindow.TextPromptWindow.Layout%%o<TextPromptWindow.TextPromptWindow>",
     "Sub TextPromptWindow.TextPromptWindow.Layout( TextPromptWindow.TextPromptWindow )"},
    {"RuntimeExceptionExtension.$CleanStack%A1s%o<RuntimeException>",
     "Function RuntimeExceptionExtension.CleanStack( extends RuntimeException ) as string()"},
    {"Utils.$AbsoluteLeft%i8%o<RectControl>", "Function Utils.AbsoluteLeft( extends RectControl ) as int64"},
    {"GraphCanvas.=axisColor%%o<GraphCanvas>c", "Sub GraphCanvas.axisColor( assigns color )"},
    {"DataSet.=xvalue%%o<DataSet>i8f8", "Sub DataSet.xvalue( int64, assigns double )"},
    {"StatusIndicatorControl.StatusIndicatorControl.*AddStatusBars%%o<StatusIndicatorControl."
     "StatusIndicatorControl>A1o<StatusBar>",
     "Sub StatusIndicatorControl.StatusIndicatorControl.AddStatusBars( StatusIndicatorControl."
     "StatusIndicatorControl, paramarray StatusBar() )"},
    {"StatusBar.Caption.Get%s%o<StatusBar>i4", "Function StatusBar.Caption.Get( int32 ) as string"},
    {"CMSSupportMac.GetColorDirectory_Mac%u4%&o<FolderItem>&sb",
     "Function CMSSupportMac.GetColorDirectory_Mac( byref FolderItem, byref string, boolean ) as uint32"},
    {"ICCSupport.SetDefaultLUTData%%&A1u4&A1u4&A1u4&i8&i8",
     "Sub ICCSupport.SetDefaultLUTData( byref uint32(), byref uint32(), byref uint32(), byref int64, byref int64 )"},
    {"DesktopListBox.AddRows%%o<DesktopListBox>A2s", "Sub DesktopListBox.AddRows( string(,) )"},
    {"Delegate.Invoke%%", "Sub Delegate.Invoke()"},
    {"Window1.#Opening%%o<Window1.Window1>", "Event Window1.Opening( Window1.Window1 )"},
    {"Grid.*=Cells%%o<Grid>i4A1s", "Sub Grid.Cells( int32, paramarray assigns string() )"},
    {"Lists.Take%%o<Lists>i4o<Broken", "Sub Lists.Take( int32 )"},
    {"WizardSheet.AddPage%%o<WizardSheet>i8<Enums.eWS>o<WizardPage>",
     "Sub WizardSheet.AddPage( Enums.eWS, WizardPage )"},
    {"LCMS.cmsxyY2XYZ%%&t<LCMS.cmsCIEXYZ>t<LCMS.cmsCIExyY>", "Sub LCMS.cmsxyY2XYZ( byref LCMS.cmsCIEXYZ, LCMS.cmsCIExyY )"},
    // Dropped: start-up frames, native frames, frames that do not decode.
    {"_Main", ""},
    {"% main", ""},
    {"_NewAppInstance", ""},
    {"fw._RuntimeRegisterAppObject%%o<Application>", ""},
    {"fw._RuntimeRun", ""},
    {"0x7f3a2b1c", ""},
    {"Utils.$Nothing%%", ""},
    {"X.=y%%", ""},
    {"X.*y%%", ""},
    {"X.f%o<Broken%", ""},
    {"X.f%%&", ""},
    {"X.f%%A1", ""},
    {"", ""},
};

TEST(ExceptionTexts, FramesCleanToDeclarationsOrAreDropped) {
  // The frame is added to each failure message, since the loop itself doesn't show which row
  // failed.
  for (const FrameCase& c : kFrames) EXPECT_EQ(CleanMangledFunction(c.frame), c.cleaned) << c.frame;
}

// Digits after i and u count bytes: u1 is uint8 and u8 is uint64. The digit after A is the number
// of dimensions, so A3s has two commas, "string(,,)". Codes that fit nothing are passed over: f2
// adds no entry, and "zqb" yields just the boolean.
TEST(ExceptionTexts, ParseParamsEdgeCodes) {
  struct Case {
    const char* codes;
    std::vector<std::string> entries;
  } cases[] = {
      {"", {}},
      {"i", {}},          // integer code with no digit at the end
      {"ix", {"int0"}},   // a non-digit counts as 0
      {"u1u8", {"uint8", "uint64"}},
      {"f4f8f2", {"single", "double"}},
      {"A0s", {"string()"}},
      {"A3s", {"string(,,)"}},
      {"&A1s", {"byref string()"}},
      {"o<<A>", {"A"}},
      {"o<A", {}},
      {"zqb", {"boolean"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseParams(c.codes), c.entries) << c.codes;
  // The marks & and A need a complete type after them, and these texts end before one is read.
  // ParseParams throws, whereas the frame X.f%%& in the table above shows CleanMangledFunction
  // giving an empty text instead.
  for (const char* past : {"&", "A1", "s&", "sA2", "&o<Broken"})
    EXPECT_THROW(ParseParams(past), fw::OutOfBoundsException) << past;
}

TEST(ExceptionTexts, CleanStackOfAThrownExceptionNamesTheThrower) {
  try {
    report_test::ThrowFromNamedFunction();
    // Reached only if nothing was thrown; without it the test would pass with no stack ever looked
    // at.
    FAIL();
  } catch (const fw::RuntimeException& e) {
    std::vector<std::string> raw = e.Stack();
    ASSERT_FALSE(raw.empty());
    // Without symbols the raw frame carries no % signs and there is no name to compare, so the
    // test is skipped rather than failed.
    if (raw.front().find('%') == std::string::npos) GTEST_SKIP() << "symbols stripped";
    EXPECT_EQ(raw.front(), "report_test.ThrowFromNamedFunction%%");
    std::vector<std::string> clean = CleanStack(&e);
    ASSERT_FALSE(clean.empty());
    EXPECT_EQ(clean.front(), "Sub report_test.ThrowFromNamedFunction()");
  }
  // Null is an error here, which is why the handler for unhandled exceptions checks its cast
  // before calling CleanStack.
  EXPECT_THROW(CleanStack(nullptr), fw::NilObjectException);
}

// The other direction: C++ signatures become the frames that the cleaner reads. The fw namespace
// and const disappear, a reference becomes &, and both std::string and char const* become s. A
// reference to a vector of int is thus &A1i4. The result part stays empty in these rows, and a
// text that is no signature gives an empty frame.
TEST(ExceptionTexts, SignaturesBecomeFrames) {
  struct Case {
    const char* signature;
    const char* frame;
  } cases[] = {
      {"Utils::DisplayError(fw::RuntimeException const&, bool)", "Utils.DisplayError%%&o<RuntimeException>b"},
      {"CMSSupport::GetProfilePath(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > "
       "const&, int, unsigned long, double, float)",
       "CMSSupport.GetProfilePath%%&si4u8f8f4"},
      {"ShareInfo::AddOS(fw::XmlNode&, std::vector<int, std::allocator<int> > const&, char const*)",
       "ShareInfo.AddOS%%&o<XmlNode>&A1i4s"},
      {"App::Run()", "App.Run%%"},
      {"std::vector<int, std::allocator<int> >::at(unsigned long) const", "std.vector.at%%u8"},
      {"Grid::operator=(std::shared_ptr<Grid const> const&)", "Grid.operator%%&o<std.shared_ptr>"},
      {"not a function", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fw::FrameFromSignature(c.signature), c.frame) << c.signature;
}

namespace inner {
// Nested in a named and an unnamed namespace, so that the expected class name has to show both.
struct CustomError : std::exception {};
}  // namespace inner

// The framework's own namespace is left off the name, while others are kept with dots in place of
// the double colons.
TEST(ExceptionTexts, TypeNamesTheClass) {
  EXPECT_EQ(RuntimeExceptionExtension::Type(fw::NilObjectException("x")), "NilObjectException");
  EXPECT_EQ(RuntimeExceptionExtension::Type(fw::OutOfBoundsException("x")), "OutOfBoundsException");
  EXPECT_EQ(RuntimeExceptionExtension::Type(inner::CustomError()), "(anonymous namespace).inner.CustomError");
  EXPECT_EQ(RuntimeExceptionExtension::Type(std::runtime_error("x")), "std.runtime_error");
}

}  // namespace
