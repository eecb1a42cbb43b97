// Rows of the form table (forms_table.h) for the pages group.
#include "forms_table.h"
