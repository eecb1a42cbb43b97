#include "proofviews/OmbrixProofCanvas.h"
