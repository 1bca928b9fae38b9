#pragma once
// The whole-program benchmarks' "--name=number" options.

#include <QString>
#include <QStringList>

namespace netskim::bench {

// The number after "NAME=" among the arguments; `fallback` when the option is not given.
inline int numberOption(const QStringList& arguments, const QString& name, int fallback) {
  for (const QString& argument : arguments)
    if (argument.startsWith(name + "=")) return argument.mid(name.size() + 1).toInt();
  return fallback;
}

}  // namespace netskim::bench
