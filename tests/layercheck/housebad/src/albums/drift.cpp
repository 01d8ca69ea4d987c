// A file that breaks each house rule that lines show, and what is allowed beside it.
// Comments may name "OK_0001" and UserFolder + "/x".

bool Sent(const QString& reply) { return reply.left(8).toUpper() == QLatin1String("OK_0001_"); }

QString Scratch() { return UserFolder + QStringLiteral("/temp.jpg"); }
