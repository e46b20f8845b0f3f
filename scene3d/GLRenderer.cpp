/*
 * Draws a scene graph with the OpenGL fixed-function pipeline, then paints 2D text over it with
 * QPainter. Render clears the frame, sets camera, fog and global state, and walks the tree with
 * Collect, sorting objects into lights, opaque items, blended items and overlay texts. SetupLights
 * feeds up to eight lights, the opaque items are drawn, then the blended items are drawn far to
 * near. Each item goes through DrawItemNow, which loads its matrix, applies its material (binding
 * a cached texture through BindPicture) and calls the routine registered for its exact type.
 * PaintOverlay must run after Render, since it reads the overlay list Render filled.
 */
#include "scene3d/GLRenderer.h"

#include "scene3d/GLHUDText.h"
#include "scene3d/GLHeightField.h"
#include "scene3d/GLSpaceText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace scene3d {

namespace {

// Packs the colour into the four-float array glMaterialfv expects, in R, G, B, A order.
void SetColor(GLenum face, GLenum what, const TColorVector& c)
{
    const GLfloat v[4] = {c.R, c.G, c.B, c.A};
    glMaterialfv(face, what, v);
}

// Centres a box on the origin using half extents, so a width of 2 spans x from -1 to 1. Each face
// sends one normal for all four corners, so faces are lit flat.
void DrawCube(TGLRenderer&, const TGLBaseSceneObject& object)
{
    const auto& cube = static_cast<const TGLCube&>(object);
    const float x = cube.CubeWidth() * 0.5f, y = cube.CubeHeight() * 0.5f, z = cube.CubeDepth() * 0.5f;
    struct Face {
        float nx, ny, nz;
        float v[4][3];
    };
    const Face faces[6] = {
        {0, 0, 1, {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}},
        {0, 0, -1, {{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}}},
        {1, 0, 0, {{x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}}},
        {-1, 0, 0, {{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}}},
        {0, 1, 0, {{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}}},
        {0, -1, 0, {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}},
    };
    // Every face uses the same four corners of the texture, so the whole picture appears once on
    // each face.
    static const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (const Face& f : faces) {
        glNormal3f(f.nx, f.ny, f.nz);
        for (int i = 0; i < 4; ++i) {
            glTexCoord2fv(tex[i]);
            glVertex3fv(f.v[i]);
        }
    }
    glEnd();
}

// Texture coordinates run up to the tile counts, and BindPicture sets GL_REPEAT wrapping, so
// XTiles = 3 repeats the picture three times across the width.
void DrawPlane(TGLRenderer&, const TGLBaseSceneObject& object)
{
    const auto& plane = static_cast<const TGLPlane&>(object);
    const float x = plane.Width() * 0.5f, y = plane.Height() * 0.5f;
    const float u = float(plane.XTiles()), v = float(plane.YTiles());
    // Seen from behind, a plane is lit as its front.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 0);
    glVertex3f(-x, -y, 0);
    glTexCoord2f(u, 0);
    glVertex3f(x, -y, 0);
    glTexCoord2f(u, v);
    glVertex3f(x, y, 0);
    glTexCoord2f(0, v);
    glVertex3f(-x, y, 0);
    glEnd();
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
}

// A closed cone frustum along Y from y0 (radius rb) to y1 (radius rt).
void DrawFrustumY(double rb, double rt, double y0, double y1, int slices, int stacks, bool capBottom, bool capTop)
{
    // Fewer than 3 slices or 1 stack could not close a solid, so the counts are raised to those
    // minimums.
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 1);
    const double h = y1 - y0;
    // The side's normal leans by the slope of a cone.
    const double slope = h != 0.0 ? (rb - rt) / h : 0.0;
    // Dividing by nLen makes the normal unit length; for example rb = 1, rt = 0 and h = 2 give
    // slope 0.5, nLen ≈ 1.118 and a normal Y part of about 0.447.
    const double nLen = std::sqrt(1.0 + slope * slope);
    for (int j = 0; j < stacks; ++j) {
        const double t0 = double(j) / stacks, t1 = double(j + 1) / stacks;
        const double r0 = rb + (rt - rb) * t0, r1 = rb + (rt - rb) * t1;
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            const double a = 2.0 * kPi * i / slices;
            const double c = std::cos(a), s = std::sin(a);
            glNormal3d(c / nLen, slope / nLen, -s / nLen);
            glTexCoord2d(double(i) / slices, t1);
            glVertex3d(r1 * c, y0 + h * t1, -r1 * s);
            glTexCoord2d(double(i) / slices, t0);
            glVertex3d(r0 * c, y0 + h * t0, -r0 * s);
        }
        glEnd();
    }
    // The caps are flat discs facing -Y at the bottom and +Y at the top; each can be left off,
    // which the arrow heads use so no disc is drawn inside the shaft.
    for (int end = 0; end < 2; ++end) {
        if ((end == 0 && !capBottom) || (end == 1 && !capTop))
            continue;
        const double r = end == 0 ? rb : rt;
        const double y = end == 0 ? y0 : y1;
        const double ny = end == 0 ? -1.0 : 1.0;
        glBegin(GL_TRIANGLE_FAN);
        glNormal3d(0, ny, 0);
        glTexCoord2d(0.5, 0.5);
        glVertex3d(0, y, 0);
        for (int k = 0; k <= slices; ++k) {
            // The bottom cap walks the rim in reverse order, so its winding is the mirror of the
            // top cap's, as a disc facing the other way needs.
            const int i = end == 0 ? slices - k : k;
            const double a = 2.0 * kPi * i / slices;
            const double c = std::cos(a), s = std::sin(a);
            glTexCoord2d(0.5 + 0.5 * c, 0.5 + 0.5 * s);
            glVertex3d(r * c, y, -r * s);
        }
        glEnd();
    }
}

// The cylinder is centred on its origin, so a height of 4 runs from y = -2 to y = 2.
void DrawCylinder(TGLRenderer&, const TGLBaseSceneObject& object)
{
    const auto& cyl = static_cast<const TGLCylinder&>(object);
    const double h = cyl.Height();
    DrawFrustumY(cyl.BottomRadius(), cyl.TopRadius(), -h * 0.5, h * 0.5, cyl.Slices(), cyl.Stacks(), true, true);
}

// Builds the arrow from up to three frustums chosen by the Parts bit flags. The shaft gives up the
// length of each head that is present.
void DrawArrowLine(TGLRenderer&, const TGLBaseSceneObject& object)
{
    const auto& arrow = static_cast<const TGLArrowLine&>(object);
    const unsigned parts = unsigned(arrow.Parts());
    const double h = arrow.Height();
    const double top = h * 0.5, bottom = -h * 0.5;
    // For example, a height of 2 gives top = 1, and a top head 0.5 high moves the shaft's top end
    // to 0.5; the head then tapers from its radius at 0.5 to a point at 1.
    const double shaftTop = (parts & alTopArrow) ? top - arrow.TopArrowHeadHeight() : top;
    const double shaftBottom = (parts & alBottomArrow) ? bottom + arrow.BottomArrowHeadHeight() : bottom;
    glPushMatrix();
    glRotated(90, 1, 0, 0);  // the arrow's axis is its own Z; the frustums stand along Y
    if (parts & alLine)
        DrawFrustumY(arrow.BottomRadius(), arrow.TopRadius(), shaftBottom, shaftTop, arrow.Slices(), 1, true, true);
    if (parts & alTopArrow)
        DrawFrustumY(arrow.TopArrowHeadRadius(), 0.0, shaftTop, top, arrow.Slices(), 1, true, false);
    if (parts & alBottomArrow)
        DrawFrustumY(0.0, arrow.BottomArrowHeadRadius(), bottom, shaftBottom, arrow.Slices(), 1, false, true);
    glPopMatrix();
}

// At least 3 slices and 2 stacks are used. Each vertex is the unit normal scaled by the radius, so
// normals are exact and need no division.
void DrawSphere(TGLRenderer&, const TGLBaseSceneObject& object)
{
    const auto& sphere = static_cast<const TGLSphere&>(object);
    const int slices = std::max(sphere.Slices(), 3), stacks = std::max(sphere.Stacks(), 2);
    const double r = sphere.Radius();
    for (int j = 0; j < stacks; ++j) {
        // Latitude runs from -π/2 at the south pole to π/2 at the north pole; with 2 stacks the
        // bands span -π/2..0 and 0..π/2.
        const double p0 = -kPi / 2 + kPi * j / stacks, p1 = -kPi / 2 + kPi * (j + 1) / stacks;
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            const double a = 2.0 * kPi * i / slices;
            const double c = std::cos(a), s = std::sin(a);
            for (double p : {p1, p0}) {
                const double nx = std::cos(p) * c, ny = std::sin(p), nz = -std::cos(p) * s;
                glNormal3d(nx, ny, nz);
                // The texture V coordinate maps latitude linearly from 0 at the south pole to 1 at
                // the north pole.
                glTexCoord2d(double(i) / slices, (p + kPi / 2) / kPi);
                glVertex3d(r * nx, r * ny, r * nz);
            }
        }
        glEnd();
    }
}

// Lines are drawn unlit and untextured in a flat colour, with the width raised to at least 1.
void DrawLines(TGLRenderer&, const TGLBaseSceneObject& object)
{
    const auto& lines = static_cast<const TGLLines&>(object);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    const TColorVector& c = lines.LineColor.Color();
    glColor4f(c.R, c.G, c.B, c.A);
    glLineWidth(std::max(lines.LineWidth(), 1.0f));
    // 0xFFFF is a pattern with every bit set, so stippling is enabled only when the pattern has
    // gaps.
    const bool stippled = lines.LinePattern() != 0xFFFF;
    if (stippled) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, lines.LinePattern());
    }
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < lines.Nodes.Count(); ++i)
        glVertex3f(lines.Nodes[i].X(), lines.Nodes[i].Y(), lines.Nodes[i].Z());
    glEnd();
    if (stippled)
        glDisable(GL_LINE_STIPPLE);
    // Each visible node gets a marker of three axis-aligned segments, each NodeSize long and
    // centred on the node.
    if (lines.NodesAspect() != lnaInvisible) {
        const float s = lines.NodeSize() * 0.5f;
        glBegin(GL_LINES);
        for (int i = 0; i < lines.Nodes.Count(); ++i) {
            const float x = lines.Nodes[i].X(), y = lines.Nodes[i].Y(), z = lines.Nodes[i].Z();
            glVertex3f(x - s, y, z);
            glVertex3f(x + s, y, z);
            glVertex3f(x, y - s, z);
            glVertex3f(x, y + s, z);
            glVertex3f(x, y, z - s);
            glVertex3f(x, y, z + s);
        }
        glEnd();
    }
    // Lighting and line width are put back because later objects are drawn with the state Render
    // expects.
    glLineWidth(1.0f);
    glEnable(GL_LIGHTING);
}

// Samples are stored row by row. Fewer than two samples in either direction leaves no cell to
// draw, so nothing is drawn.
void DrawHeightField(TGLRenderer&, const TGLBaseSceneObject& object)
{
    const auto& field = static_cast<const TGLHeightField&>(object);
    const int nx = field.SamplesX(), ny = field.SamplesY();
    if (nx < 2 || ny < 2)
        return;
    const auto& samples = field.Samples();
    const bool colored = field.ColorMode() != hfcmNone;
    if (colored) {
        // Indexed directly by the colour mode's value, so the entry order must follow that
        // enumeration.
        static const GLenum modes[] = {GL_EMISSION, GL_EMISSION, GL_AMBIENT, GL_DIFFUSE, GL_AMBIENT_AND_DIFFUSE};
        glColorMaterial(GL_FRONT_AND_BACK, modes[field.ColorMode()]);
        glEnable(GL_COLOR_MATERIAL);
    }
    if (field.TwoSided())
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // su and sv make the texture span the field exactly once; with nx = 5, column 4 gets u = 4 ×
    // 0.25 = 1.
    const float su = 1.0f / float(nx - 1), sv = 1.0f / float(ny - 1);
    for (int j = 0; j + 1 < ny; ++j) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < nx; ++i)
            for (int row : {j + 1, j}) {
                // Row-major indexing: with nx = 4, row 1, column 2 is sample 1 × 4 + 2 = 6. Each
                // strip alternates row j+1 and row j, column by column.
                const TGLHeightField::Sample& p = samples[std::size_t(row) * nx + i];
                if (colored)
                    glColor4f(p.color.R, p.color.G, p.color.B, p.color.A);
                glNormal3f(p.nx, p.ny, p.nz);
                glTexCoord2f(float(i) * su, float(row) * sv);
                glVertex3f(p.x, p.y, p.z);
            }
        glEnd();
    }
    if (field.TwoSided())
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    if (colored)
        glDisable(GL_COLOR_MATERIAL);
}

// Glyph outlines are taken at this many pixels to the em and scaled to 1 unit.
constexpr double kGlyphPixels = 100.0;

// GLU calls these with the GLAPIENTRY calling convention; begin, vertex and end pass straight
// through to immediate-mode drawing.
void GLAPIENTRY TessBegin(GLenum type) { glBegin(type); }
void GLAPIENTRY TessVertex(void* data) { glVertex3dv(static_cast<const GLdouble*>(data)); }
void GLAPIENTRY TessEnd() { glEnd(); }
// The user pointer is the vector passed to gluTessBeginPolygon; each new point is owned there, so
// its address stays valid even as the vector grows.
void GLAPIENTRY TessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user)
{
    // New points where outlines cross; kept alive until the outline is done.
    auto* store = static_cast<std::vector<std::unique_ptr<GLdouble[]>>*>(user);
    store->push_back(std::make_unique<GLdouble[]>(3));
    GLdouble* p = store->back().get();
    p[0] = coords[0];
    p[1] = coords[1];
    p[2] = coords[2];
    *out = p;
}

// Builds text as solid geometry from Qt glyph outlines. Outlines are filled by the GLU tessellator
// on a front face at z = 0 and, with extrusion, on a back face at z = -Extrusion joined to the
// front by side walls.
void DrawSpaceText(TGLRenderer&, const TGLBaseSceneObject& object)
{
    const auto& text = static_cast<const TGLSpaceText&>(object);
    if (text.Text().empty())
        return;
    QFont font(QString::fromStdString(text.FontName()));
    font.setPixelSize(int(kGlyphPixels));
    const QString str = QString::fromStdString(text.Text());
    double x0 = 0.0;
    // The advance is measured with the same 100-pixel font as the outlines, so the alignment
    // offset lands in the same scale before k is applied.
    const double width = QFontMetricsF(font).horizontalAdvance(str);
    if (text.Alignment() == taCenter)
        x0 = -width / 2.0;
    else if (text.Alignment() == taRightJustify)
        x0 = -width;
    QPainterPath path;
    path.addText(x0, 0.0, font, str);
    const QList<QPolygonF> outlines = path.toSubpathPolygons();
    const double k = 1.0 / kGlyphPixels;
    // Extrusion goes toward -Z, behind the front face, which stays at z = 0.
    const double depth = -double(text.Extrusion());

    // Points of all outlines in scene units (Qt's y points down).
    std::vector<std::vector<GLdouble>> points;
    for (const QPolygonF& poly : outlines) {
        std::vector<GLdouble> pts;
        for (const QPointF& p : poly) {
            pts.push_back(p.x() * k);
            pts.push_back(-p.y() * k);
            pts.push_back(0.0);
        }
        points.push_back(std::move(pts));
    }
    // Must outlive gluTessEndPolygon, since combined points made during tessellation are sent back
    // to TessVertex before that call returns.
    std::vector<std::unique_ptr<GLdouble[]>> combined;
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return;
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void(GLAPIENTRY*)()>(TessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void(GLAPIENTRY*)()>(TessVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void(GLAPIENTRY*)()>(TessEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(GLAPIENTRY*)()>(TessCombine));
    // With the odd winding rule, an outline inside another, such as the hole of an "o", is left
    // unfilled.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // Without extrusion only the front face is filled, and no back face or walls are drawn.
    const int faces = depth != 0.0 ? 2 : 1;
    for (int face = 0; face < faces; ++face) {
        // The z values are rewritten in place rather than copied; the tessellator keeps the
        // addresses of the points, so these vectors must not be resized between gluTessVertex and
        // gluTessEndPolygon.
        const double z = face == 0 ? 0.0 : depth;
        for (auto& pts : points)
            for (std::size_t i = 2; i < pts.size(); i += 3)
                pts[i] = z;
        glNormal3d(0, 0, face == 0 ? 1.0 : -1.0);
        gluTessNormal(tess, 0, 0, 1);
        // Both faces are tessellated with the same +Z tessellation normal, while the lighting
        // normal flips to -Z for the back face.
        gluTessBeginPolygon(tess, &combined);
        for (auto& pts : points) {
            gluTessBeginContour(tess);
            for (std::size_t i = 0; i + 2 < pts.size(); i += 3)
                gluTessVertex(tess, &pts[i], &pts[i]);
            gluTessEndContour(tess);
        }
        gluTessEndPolygon(tess);
    }
    gluDeleteTess(tess);
    // One quad per outline edge joins the front and back copies of that edge.
    if (depth != 0.0) {
        for (const QPolygonF& poly : outlines) {
            glBegin(GL_QUADS);
            for (int i = 0; i + 1 < poly.size(); ++i) {
                const double ax = poly[i].x() * k, ay = -poly[i].y() * k;
                const double bx = poly[i + 1].x() * k, by = -poly[i + 1].y() * k;
                // The edge vector (dx, dy) turned a quarter turn gives (dy, -dx) as the wall
                // normal; it is not unit length and relies on GL_NORMALIZE, which Render enables.
                glNormal3d(by - ay, -(bx - ax), 0.0);
                glVertex3d(ax, ay, 0.0);
                glVertex3d(bx, by, 0.0);
                glVertex3d(bx, by, depth);
                glVertex3d(ax, ay, depth);
            }
            glEnd();
        }
    }
    // Two-sided lighting was on for the faces and walls and is turned off again, since other
    // routines assume it is off.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
}

}  // namespace

// DrawItemNow looks routines up by an object's exact dynamic type, so a type derived from one
// listed here is skipped unless it gets its own entry.
TGLRenderer::TGLRenderer()
{
    RegisterKind<TGLCube>(DrawCube);
    RegisterKind<TGLPlane>(DrawPlane);
    RegisterKind<TGLCylinder>(DrawCylinder);
    RegisterKind<TGLSphere>(DrawSphere);
    RegisterKind<TGLLines>(DrawLines);
    RegisterKind<TGLArrowLine>(DrawArrowLine);
    RegisterKind<TGLHeightField>(DrawHeightField);
    RegisterKind<TGLSpaceText>(DrawSpaceText);
}

TGLRenderer::~TGLRenderer() = default;

// glGetString returns null when no context is current, which is the first case reported.
bool TGLRenderer::CheckCurrentContext(std::string& reason)
{
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        reason = "No OpenGL context is available.";
        return false;
    }
    // glBegin/glEnd must exist: a core-profile context refuses them.
    GLint profile = 0;
    // Pending errors are drained first so that the one call after the query clears only an error
    // the query itself raised; if the query fails, profile stays 0 and the context is accepted.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGetIntegerv(0x9126 /* GL_CONTEXT_PROFILE_MASK */, &profile);
    glGetError();
    if (profile & 0x1 /* GL_CONTEXT_CORE_PROFILE_BIT */) {
        reason = std::string("The OpenGL context (") + reinterpret_cast<const char*>(version)
            + ") offers no fixed-function pipeline.";
        return false;
    }
    return true;
}

// Returns false for a missing or empty image, or when conversion fails; ApplyMaterial then draws
// the object untextured.
bool TGLRenderer::BindPicture(const TGLPicture& picture)
{
    const std::shared_ptr<const QImage>& image = picture.Image();
    if (!image || image->isNull())
        return false;
    // The cache is keyed by the image's address. The entry also holds a shared_ptr, which keeps
    // the image alive, so that address cannot be reused for another image while the entry exists.
    auto it = Textures_.find(image.get());
    if (it == Textures_.end()) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        // A loaded picture is RGBA and within every driver's size already, and is
        // uploaded as it is; anything else is converted first.
        QImage upload = image->convertToFormat(QImage::Format_RGBA8888);
        // Each side is clamped on its own and the aspect ratio is not kept; with a limit of 4096,
        // an 8192 × 1000 image becomes 4096 × 1000.
        if (!upload.isNull() && maxSize > 0 && (upload.width() > maxSize || upload.height() > maxSize))
            upload = upload.scaled(std::min(upload.width(), maxSize), std::min(upload.height(), maxSize),
                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (upload.isNull())
            return false;  // no memory for the conversion: drawn untextured
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // RGBA rows are four bytes per pixel, so every row meets an alignment of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // OpenGL's first row is the bottom one: rows go up one by one, so no
        // mirrored copy of the picture is made.
        const int width = upload.width(), height = upload.height();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Image row y goes to texture row height-1-y; with a height of 256, the top row 0 lands in
        // texture row 255.
        for (int y = 0; y < height; ++y)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, height - 1 - y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            upload.constScanLine(y));
        it = Textures_.emplace(image.get(), TextureEntry{image, id}).first;
    }
    glBindTexture(GL_TEXTURE_2D, it->second.id);
    return true;
}

// Runs at the end of every Render, so textures whose pictures are no longer used are freed one
// frame later.
void TGLRenderer::PurgeUnusedTextures()
{
    for (auto it = Textures_.begin(); it != Textures_.end();) {
        // Only the cache still holds the image: no material uses it any more.
        if (it->second.image.use_count() == 1) {
            glDeleteTextures(1, &it->second.id);
            it = Textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Deletes every cached texture whatever its use. Like every GL call it needs the context that
// created the textures to be current.
void TGLRenderer::ReleaseResources()
{
    for (auto& [image, entry] : Textures_)
        glDeleteTextures(1, &entry.id);
    Textures_.clear();
}

// Walks the tree depth first, carrying each child's combined matrix. An invisible child skips its
// whole subtree, and the node passed in is never itself drawn.
void TGLRenderer::Collect(const TGLBaseSceneObject& node, const TMatrix4& parent, const TVector3& eye)
{
    for (int i = 0; i < node.Count(); ++i) {
        const TGLBaseSceneObject& child = *node.Children(i);
        if (!child.Visible())
            continue;
        const TMatrix4 m = parent * child.LocalMatrix();
        if (dynamic_cast<const TGLHUDText*>(&child)) {
            Overlay_.push_back(&child);
        } else if (dynamic_cast<const TGLLightSource*>(&child)) {
            Lights_.push_back({&child, m, 0.0});
        } else if (child.HasGeometry()) {
            // Sort distance is taken from the eye to the point read from column 3 of the combined
            // matrix, and is used only to order blended items.
            const TVector3 at{m(0, 3), m(1, 3), m(2, 3)};
            const DrawItem item{&child, m, Length(at - eye)};
            // Any object reporting geometry is treated as a TGLSceneObject so its material's
            // blending mode can choose the opaque or blended list.
            const auto* so = static_cast<const TGLSceneObject*>(&child);
            if (so->Material.BlendingMode() == bmOpaque)
                Opaque_.push_back(item);
            else
                Blended_.push_back(item);
        }
        Collect(child, m, eye);
    }
}

// Lights use GL slots 0–7 in collection order; lights that are not shining take no slot, and any
// beyond the eighth are skipped.
void TGLRenderer::SetupLights(const TMatrix4& view)
{
    int index = 0;
    for (const DrawItem& item : Lights_) {
        const auto& light = static_cast<const TGLLightSource&>(*item.object);
        if (!light.Shining() || index >= 8)
            continue;
        const GLenum id = GLenum(GL_LIGHT0 + index++);
        // The modelview matrix is loaded before the light parameters are set because GL transforms
        // position and spot direction by the current modelview when they are set.
        glLoadMatrixd((view * item.matrix).m.data());
        const TVector3 d = light.SpotDirection.AsVector();
        if (light.LightStyle() == lsParallel) {
            // A w of 0 makes a directional light; the negated SpotDirection is the direction
            // toward the light, so it shines along SpotDirection.
            const GLfloat pos[4] = {float(-d.X), float(-d.Y), float(-d.Z), 0.0f};
            glLightfv(id, GL_POSITION, pos);
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        } else {
            const GLfloat pos[4] = {0, 0, 0, 1};
            glLightfv(id, GL_POSITION, pos);
            // A spot without direction shines everywhere, as an omni light does.
            const bool spot = light.LightStyle() == lsSpot && light.SpotCutOff() < 180.0f && Length(d) > 0.0;
            // GL accepts a cutoff of 0–90 or exactly 180, so spots are clamped into 0–90 and every
            // other case uses 180, meaning no cone.
            glLightf(id, GL_SPOT_CUTOFF, spot ? std::clamp(light.SpotCutOff(), 0.0f, 90.0f) : 180.0f);
            if (spot) {
                const GLfloat dir[3] = {float(d.X), float(d.Y), float(d.Z)};
                glLightfv(id, GL_SPOT_DIRECTION, dir);
                glLightf(id, GL_SPOT_EXPONENT, std::clamp(light.SpotExponent(), 0.0f, 128.0f));
            }
        }
        const TColorVector& a = light.Ambient.Color();
        const TColorVector& df = light.Diffuse.Color();
        const TColorVector& s = light.Specular.Color();
        const GLfloat amb[4] = {a.R, a.G, a.B, a.A}, dif[4] = {df.R, df.G, df.B, df.A}, spe[4] = {s.R, s.G, s.B, s.A};
        glLightfv(id, GL_AMBIENT, amb);
        glLightfv(id, GL_DIFFUSE, dif);
        glLightfv(id, GL_SPECULAR, spe);
        glLightf(id, GL_CONSTANT_ATTENUATION, light.ConstAttenuation());
        glLightf(id, GL_LINEAR_ATTENUATION, light.LinearAttenuation());
        glLightf(id, GL_QUADRATIC_ATTENUATION, light.QuadraticAttenuation());
        glEnable(id);
    }
    // Slots not filled this frame are disabled, so lights from an earlier frame do not stay on.
    for (; index < 8; ++index)
        glDisable(GLenum(GL_LIGHT0 + index));
}

// Only the front properties are read, and they are applied to both faces. Shininess is clamped to
// GL's 0–128 range.
void TGLRenderer::ApplyMaterial(const TGLSceneObject& object)
{
    const TGLMaterial& mat = object.Material;
    const TGLFaceProperties& f = mat.FrontProperties;
    SetColor(GL_FRONT_AND_BACK, GL_AMBIENT, f.Ambient.Color());
    SetColor(GL_FRONT_AND_BACK, GL_DIFFUSE, f.Diffuse.Color());
    SetColor(GL_FRONT_AND_BACK, GL_SPECULAR, f.Specular.Color());
    SetColor(GL_FRONT_AND_BACK, GL_EMISSION, f.Emission.Color());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, float(std::clamp(f.Shininess(), 0, 128)));
    if (!mat.Texture.Disabled() && BindPicture(mat.Texture.Image)) {
        glEnable(GL_TEXTURE_2D);
        // Modulate and replace map directly; any other texture mode falls back to decal.
        const GLint mode = mat.Texture.TextureMode() == tmModulate ? GL_MODULATE
            : mat.Texture.TextureMode() == tmReplace               ? GL_REPLACE
                                                                   : GL_DECAL;
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // Render disables blending after the frame, so state set here does not carry into the next
    // one.
    switch (mat.BlendingMode()) {
    case bmOpaque:
        glDisable(GL_BLEND);
        break;
    case bmTransparency:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case bmAdditive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
}

// Objects with no registered routine are skipped and not counted in Drawn_. The modelview is
// replaced, not multiplied, with the view times the item's matrix.
void TGLRenderer::DrawItemNow(const DrawItem& item, const TMatrix4& view)
{
    auto routine = Routines_.find(std::type_index(typeid(*item.object)));
    if (routine == Routines_.end())
        return;
    glLoadMatrixd((view * item.matrix).m.data());
    ApplyMaterial(static_cast<const TGLSceneObject&>(*item.object));
    routine->second(*this, *item.object);
    ++Drawn_;
}

// Text is split at '\n'; each line is aligned on its own about Position.X, and baselines step down
// by the font's line spacing from Position.Y.
void TGLRenderer::PaintOverlay(QPainter& painter) const
{
    for (const TGLBaseSceneObject* o : Overlay_) {
        const auto& hud = static_cast<const TGLHUDText&>(*o);
        if (hud.Text().empty())
            continue;
        QFont font(QString::fromStdString(hud.FontName()));
        // Point sizes below 1 are raised to 1.
        font.setPointSize(std::max(hud.FontSize(), 1));
        painter.setFont(font);
        const TColorVector& c = hud.ModulateColor.Color();
        painter.setPen(QColor::fromRgbF(c.R, c.G, c.B, c.A));
        const QFontMetrics metrics(font);
        const QStringList lines = QString::fromStdString(hud.Text()).split('\n');
        double y = hud.Position.Y();
        for (const QString& line : lines) {
            double x = hud.Position.X();
            const int w = metrics.horizontalAdvance(line);
            if (hud.Alignment() == taCenter)
                x -= w / 2.0;
            else if (hud.Alignment() == taRightJustify)
                x -= w;
            painter.drawText(QPointF(x, y), line);
            y += metrics.lineSpacing();
        }
    }
}

void TGLRenderer::Render(const TGLScene* scene, const TGLCamera* camera, const TGLSceneBuffer& buffer, int width,
                         int height)
{
    Drawn_ = 0;
    Overlay_.clear();
    // A zero or negative size is raised to 1 so the viewport and projection always get a real
    // area.
    width = std::max(width, 1);
    height = std::max(height, 1);
    glViewport(0, 0, width, height);
    const TColorVector& bg = buffer.BackgroundColor.Color();
    glClearColor(bg.R, bg.G, bg.B, bg.A);
    // Depth writes are switched back on before clearing, because glClear leaves the depth buffer
    // alone while the mask is off, as the blended pass leaves it.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With no scene or camera the frame stays cleared, and unused textures are still freed.
    if (!scene || !camera) {
        PurgeUnusedTextures();
        return;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    // Routines that need two-sided lighting turn it on and off themselves, so each frame starts
    // with it off.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);

    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(camera->ProjectionMatrix(width, height).m.data());
    glMatrixMode(GL_MODELVIEW);
    const TMatrix4 view = camera->ViewMatrix();

    // The mode is linear, exp, or exp2 for any other fog mode; start and end serve linear fog and
    // density serves the exponential modes.
    if (buffer.FogEnable()) {
        const TGLFogEnvironment& fog = buffer.FogEnvironment;
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, fog.FogMode() == fmLinear ? GL_LINEAR : fog.FogMode() == fmExp ? GL_EXP : GL_EXP2);
        const TColorVector& fc = fog.FogColor.Color();
        const GLfloat color[4] = {fc.R, fc.G, fc.B, fc.A};
        glFogfv(GL_FOG_COLOR, color);
        glFogf(GL_FOG_START, fog.FogStart());
        glFogf(GL_FOG_END, fog.FogEnd());
        glFogf(GL_FOG_DENSITY, fog.Density());
        glHint(GL_FOG_HINT, GL_NICEST);
    } else {
        glDisable(GL_FOG);
    }

    Opaque_.clear();
    Blended_.clear();
    Lights_.clear();
    Overlay_.clear();
    const TVector3 eye = camera->AbsolutePosition();
    const TGLBaseSceneObject& root = scene->Objects();
    if (root.Visible())
        Collect(root, root.LocalMatrix(), eye);
    // Lights are set only after Collect has gathered them, and before any object is drawn so every
    // object is lit by them.
    SetupLights(view);

    for (const DrawItem& item : Opaque_)
        DrawItemNow(item, view);
    // Sorting far to near with a stable sort keeps scene order among items at equal distance;
    // depth writes are off during this pass and back on after it.
    if (!Blended_.empty()) {
        // Blended objects see the opaque ones but do not hide each other.
        std::stable_sort(Blended_.begin(), Blended_.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : Blended_)
            DrawItemNow(item, view);
        glDepthMask(GL_TRUE);
    }
    // Blending, texturing and fog are turned off so any later drawing on this context starts
    // plain.
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    PurgeUnusedTextures();
}

}  // namespace scene3d
