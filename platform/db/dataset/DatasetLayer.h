#pragma once
// The whole dataset layer in one include.
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/db/dataset/Query.h"
#include "platform/db/dataset/UpdateSQL.h"
