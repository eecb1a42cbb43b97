// The measurement task with iterative refinement of the calibration curves
// (task code 99). Its members and codes come with the task variants; so far
// it is the class the history writer's WriteKVDData takes.
#pragma once

class CoreIterative {};
