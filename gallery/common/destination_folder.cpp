/*
 * Program folder, then today's date made fit for file names, then "/".
 */
#include "gallery/common/destination_folder.h"

#include "platform/core/app_path.h"
#include "platform/core/dates.h"

std::string DefaultDestinationFolder() { return AppPath() + DateForFileName(TodayShortDate()) + "/"; }
