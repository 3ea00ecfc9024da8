// The numbers of the registry scripts among the module's resources.
#pragma once

#define IDR_AppID 106
#define IDR_Utilities 107
#define IDR_Job 108
#define IDR_Device 109
#define IDR_JobControl 111
#define IDR_CustomMagSettings 117
#define IDR_Laminator 118
#define IDR_FileSystem 121
