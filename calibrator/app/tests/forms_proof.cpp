// Rows of the form table (forms_table.h) for the proof group.
#include "forms_table.h"
