// The ids of the string table. Macros, since the resource compiler reads this too.
#pragma once

#define IDS_LIBRARY_NAME 100
#define IDS_WIN32_ERROR 530
