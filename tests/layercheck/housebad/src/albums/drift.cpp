// A file that breaks each house rule that lines show, and what is allowed beside it.
// Comments may name "OK_0001" and UserFolder + "/x".

bool Sent(const QString& reply) { return reply.left(8).toUpper() == QLatin1String("OK_0001_"); }

QString Scratch() { return UserFolder + QStringLiteral("/temp.jpg"); }

// A change sent straight, one named where no function sends it, and the looked-up forms beside them.
const QString kDeletion = QStringLiteral("DelFile");

void DeleteNow(const QString& name) {
    if (!name.isEmpty()) {
        ServiceCall(QStringLiteral("imgser001"), QStringLiteral("DelFile"), {name});
    }
}

void DeleteLooked(ChangeCall& deletion, const QString& name) {
    SendChange(deletion, [&] { return ServiceCall(QStringLiteral("imgser001"), QStringLiteral("DelFile"), {name}); },
               [](const QDateTime&) { return ChangeSeen::Found; });
}

void ChangePassword(ChangeCall& change, const QString& digest) {
    const auto send = [&] { return ServiceCall(QStringLiteral("webser001"), QStringLiteral("EditPsw"), {digest}); };
    change.send(send, [](const QDateTime&) { return ChangeSeen::Absent; });
}

void DeleteThroughTheWindow(const QString& name) { DeleteLooked(m_deletion, QStringLiteral("DelFile") + name); }

// Each change is judged on its own: a function that sends one through the look-up does not
// excuse a second it sends straight, nor a lambda it calls itself; a name given a method or a
// lambda (or a member of a whole) counts where a send through the look-up uses it.
void ReplaceAndTidy(ChangeCall& replacement, const QString& name) {
    replacement.send([&] { return ServiceCall(QStringLiteral("imgser001"), QStringLiteral("UploadFile02"), {name}); },
                     [](const QDateTime&) { return ChangeSeen::Found; });
    ServiceCall(QStringLiteral("imgser001"), QStringLiteral("DelDir"), {name});
}

void EditThroughNames(ChangeCall& edit, bool fresh, const QString& body) {
    const QString method = fresh ? QStringLiteral("UploadBlog") : QStringLiteral("EditBlog");
    const auto call = [&] { return ServiceCall(QStringLiteral("blogser001"), method, {body}); };
    edit.send(call, [](const QDateTime&) { return ChangeSeen::Absent; });
}

PublishOutcome PublishSiteSettings(const PublishVariant& variant, ChangeCall& change);

void PublishedThroughAVariant(ChangeCall& change) {
    PublishVariant v;
    v.method = QStringLiteral("DelDir");
    PublishSiteSettings(v, change);
}

void KeptAside(ChangeCall& edit, const QString& body) {
    const auto later = [&] { return ServiceCall(QStringLiteral("blogser001"), QStringLiteral("DelBlog"), {body}); };
    edit.send([&] { return QString(); }, [](const QDateTime&) { return ChangeSeen::Absent; });
    later();
}

