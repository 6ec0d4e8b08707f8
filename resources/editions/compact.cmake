# The compact edition's own words in its desktop entry, AppStream data and manual page.
set(EDITION_ID "org.mailtrainer.MailtrainerCompact")
set(EDITION_NAME_RU "Тренажёр электронной почты (компактный)")
set(EDITION_NAME_EN "E-mail trainer (compact)")
set(EDITION_WINDOWS_RU "Окна около 920 на 640 точек, у левого верхнего угла экрана; на первом шаге внизу строка с автором.")
set(EDITION_WINDOWS_EN "Windows of about 920 by 640 pixels, near the top left of the screen; step 1 carries a credit line at the bottom.")
set(EDITION_OTHER "mailtrainer")
set(EDITION_SCREENSHOT "compact-step1.png")
