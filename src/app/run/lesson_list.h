// --lessons: the built-in lessons listed on standard output.
#pragma once

// Each built-in lesson, what it asks and, with progress, whether it was
// passed.  Returns the exit status.
int ListLessons(bool with_progress);
