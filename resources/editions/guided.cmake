# The guided way to start either edition: a menu entry of its own beside the edition's
# (the desktop entry, the Start-menu entry), in the edition's words with these added.
set(GUIDED_OPTION "--guided")
set(GUIDED_ID_SUFFIX "Guided")
set(GUIDED_EXE_SUFFIX "-guided")
set(GUIDED_NAME_RU " — с подсказками")
set(GUIDED_NAME_EN " — guided")
set(GUIDED_COMMENT_RU "С подсказками на каждом шаге. ")
set(GUIDED_COMMENT_EN "With hints at every step. ")
