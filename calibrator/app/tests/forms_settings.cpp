// Rows of the form table (forms_table.h) for the settings group.
#include "forms_table.h"
