// The public headers must not bring Qt along: system code that includes
// them never sees a Qt type.
#include <gtest/gtest.h>

#include "fw/application.h"
#include "fw/badge.h"
#include "fw/canvas.h"
#include "fw/clock.h"
#include "fw/color.h"
#include "fw/control.h"
#include "fw/controls.h"
#include "fw/cursor.h"
#include "fw/date.h"
#include "fw/dialogs.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/fontmetrics.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/geometry.h"
#include "fw/graphics.h"
#include "fw/http.h"
#include "fw/image_reader.h"
#include "fw/json.h"
#include "fw/localize.h"
#include "fw/menu.h"
#include "fw/picture.h"
#include "fw/screens.h"
#include "fw/services.h"
#include "fw/status_item.h"
#include "fw/thread.h"
#include "fw/timer.h"
#include "fw/ui_testing.h"
#include "fw/variant.h"
#include "fw/wake.h"
#include "fw/window.h"
#include "fw/xml.h"

#if defined(QT_VERSION) || defined(QT_CORE_LIB_INCLUDED) || defined(QGLOBAL_H)
#error "a public fw header includes Qt"
#endif

// The check runs in the preprocessor: the #if above stops the build as soon as one of the included
// headers has brought in Qt's macros, so the body has nothing left to assert and only makes the
// check appear in the test run. A header is covered only while it is in the include list.
TEST(PublicHeadersTest, IncludeNoQt) { SUCCEED(); }
