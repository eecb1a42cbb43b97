// Rows of the form table (forms_table.h) for the tools group.
#include "forms_table.h"
