// The analysis application's colorimeter wrapper, in its least form: made
// with its defaults at start-up, it opens no colorimeter (the tests open it
// when they first need it; the measuring itself comes with the analysis
// engine).
#pragma once

class Measurements {
 public:
  Measurements() = default;
};
