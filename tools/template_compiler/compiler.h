#pragma once
// One run of the template compiler over a template folder: every template checked, one header and one source
// generated per template, or the list of errors as "file:line: message". The templates of a shared folder are
// read where the folder's templates extend or include them, but get no files of this run.
#include "tools/template_compiler/codegen.h"
#include "tools/template_compiler/diagnostic.h"
#include "tools/template_compiler/template_set.h"
#include "base/result.h"

#include <string>
#include <vector>

namespace templatec {

// The generated files for `paths` (relative to the folder `loader` reads), two per template in the given order.
// `shared_loader` reads `options.shared`. Fails with every error found, ordered by file and line; a path that
// only the shared folder has is "not found", since its files belong to that folder's own run.
base::Result<std::vector<GeneratedFile>, std::vector<Diagnostic>>
compile(const std::vector<std::string>& paths, const Options& options, Loader loader, Loader shared_loader = {});

} // namespace templatec
