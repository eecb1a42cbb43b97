// The records of a check calibration: one ValidationPatch per measured
// patch and the ValidationMetrics of the evaluation. Their fields come with
// the check-calibration task; so far they are the types the history writer's
// WriteValidation takes.
#pragma once

struct ValidationPatch {};

struct ValidationMetrics {};
