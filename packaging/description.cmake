# What the packages say of the program, in English and Russian: the Debian package
# (cmake/Packaging.cmake) and the Linux bundle's RPM and .deb (packaging/linux-bundle).
set(MAILTRAINER_SUMMARY_EN "offline trainer for registering a mailbox and sending a letter")
set(MAILTRAINER_SUMMARY_RU "Тренажёр: регистрация почтового ящика и первое письмо без интернета")
set(MAILTRAINER_DESCRIPTION_EN [=[A trainer for people who have never used e-mail: older learners, children
and adult beginners. In four steps it walks them through registering a
mailbox with a web mail service and sending a first letter. Each step shows
a picture of a web page with real input boxes and buttons laid over the
fields drawn in it, so the learner types into what looks like the real page.

Nothing typed is read, checked, stored or sent, and no network is needed, so
a class can practise as often as it likes. All texts are Russian.

The package holds two editions: mailtrainer, with windows of about 1020 by
700 pixels centred on the screen, and mailtrainer-compact, with windows of
about 920 by 640 pixels and a credit line on the first step.]=])
set(MAILTRAINER_DESCRIPTION_RU [=[Тренажёр для тех, кто ещё не пользовался электронной почтой: для пожилых
людей, детей и взрослых новичков. За четыре шага он проводит ученика через
регистрацию почтового ящика на почтовом сайте и отправку первого письма. На
каждом шаге видна картинка страницы, а поверх нарисованных полей и кнопок
лежат настоящие поля ввода и кнопки.

Ничего из набранного не читается, не проверяется, не сохраняется и не
отправляется, интернет не нужен, так что упражняться можно сколько угодно.
Все тексты на русском языке.

В пакете два издания: mailtrainer, с окнами около 1020 на 700 точек в
середине экрана, и mailtrainer-compact, с окнами около 920 на 640 точек и
строкой об авторе на первом шаге.]=])
