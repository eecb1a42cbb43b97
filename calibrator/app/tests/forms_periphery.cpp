// Rows of the form table (forms_table.h) for the periphery group.
#include "forms_table.h"
