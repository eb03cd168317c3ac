## Help pages

# Accessible name of the help pages' menu.
help-contents = Contents

## Academy

academy-lead = Courses and lessons that take you from the basics to advanced play.
academy-continue-learning = Continue learning
academy-all-courses = All courses
academy-more-courses = { $count ->
    [one] and { $count } more course
   *[other] and { $count } more courses
}
academy-more-lessons = { $count ->
    [one] and { $count } more lesson
   *[other] and { $count } more lessons
}
academy-more-modules = { $count ->
    [one] and { $count } more module
   *[other] and { $count } more modules
}
academy-more-outcomes = { $count ->
    [one] and { $count } more goal
   *[other] and { $count } more goals
}
academy-outcomes = What you will learn
academy-about = About this course
# Badge on a lesson that can be watched without finishing the earlier ones.
academy-preview = Preview
academy-instructor = Instructor: { $name }
academy-level-beginner = Beginner
academy-level-intermediate = Intermediate
academy-level-advanced = Advanced
academy-duration-minutes = { $minutes } min
academy-duration-hours = { $hours } h { $minutes } min
academy-lessons = Lessons
academy-lesson-count = { $count ->
    [one] { $count } lesson
   *[other] { $count } lessons
}
academy-progress = { $done } of { $total } lessons completed
academy-start = Start course
academy-continue = Continue
academy-back = Back to the academy
academy-programme = Course programme
academy-mark-done = Mark as completed
academy-done = Completed
academy-next = Next lesson
academy-previous = Previous lesson

## Video player

video-quality = Quality
video-failed = The video could not be played. Refresh the page and try again.
video-codec-missing = The video codec is missing. Install gstreamer1.0-libav and restart tolvo.
academy-completed = Completed ✓
help-fallback-language = This page is not available in your language yet.
help-too-large = This page is too large to show
help-more-pages = { $count ->
    [one] and { $count } more page
   *[other] and { $count } more pages
}
