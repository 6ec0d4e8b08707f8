# The wide edition's own words in its desktop entry, AppStream data and manual page.
set(EDITION_ID "org.mailtrainer.Mailtrainer")
set(EDITION_NAME_RU "Тренажёр электронной почты")
set(EDITION_NAME_EN "E-mail trainer")
set(EDITION_WINDOWS_RU "Окна около 1020 на 700 точек, в середине экрана; нужен экран не меньше 1024 на 768.")
set(EDITION_WINDOWS_EN "Windows of about 1020 by 700 pixels, centred on the screen; it needs a screen of 1024 by 768 or more.")
set(EDITION_OTHER "mailtrainer-compact")
set(EDITION_SCREENSHOT "step1.png")
