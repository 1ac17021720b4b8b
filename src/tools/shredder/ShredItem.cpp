#include "tools/shredder/ShredItem.h"

#include "style/Formatters.h"

QString ShredItem::formattedSize() const { return Formatters::formatBytes(size); }
