/*
 * Moves a snake and keeps its body as a row of pieces, new ones added at the front and old ones
 * dropped from the back. A start, a turn or a wrap pushes a curve that marks where the path
 * begins, bends or breaks, and lastCurve points at the newest. Each update advances position and
 * heading, grows the piece at the front, trims the back, then places the tail and the head's
 * contact circles. The contact tests read circles and pieces as the last step left them, so they
 * belong after the move.
 */
#include "Snake.h"

#include "CurveSegment.h"
#include "SnakeHead.h"
#include "SnakeShape.h"
#include "SnakeTail.h"
#include "StraightSegment.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

GLuint Snake::skinTexture = 0;
GLuint Snake::headTexture = 0;

Snake::Snake(const Vec3& startPosition, float headingDeg, float turningAngleDeg, float totalLength, float speed)
    : length(totalLength), velocity(speed), heading(headingDeg), turningAngle(turningAngleDeg),
      position(startPosition)
{
    head = std::make_unique<SnakeHead>(radius);
    head->length = SnakeShape::headLength(radius);
    head->build();
    float at[3] = {position.x, position.y, position.z};
    tail = std::make_unique<SnakeTail>(at, heading, radius, textureFactor);
    tail->length = SnakeShape::tailLength(radius);
    tail->build();
    // A curve of zero angle marks the start: update measures the first straight piece from it, so
    // the body grows from nothing instead of appearing at full length.
    pushMarker(position, 0);
    computeHeadCircles();
}

Snake::~Snake() = default;

float Snake::headLength() const { return head->length; }
float Snake::tailLength() const { return tail->length; }
Vec3 Snake::tailPosition() const { return {tail->position[0], tail->position[1], tail->position[2]}; }
float Snake::tailAngle() const { return tail->angle; }

// The new curve takes the current heading, so heading must be set before the call. lastCurve does
// not own the curve; whatever removes it from segments must also clear or replace the pointer.
void Snake::pushMarker(const Vec3& at, float turnAngleDeg)
{
    auto curve = std::make_unique<CurveSegment>(at, heading, radius, textureFactor, turnAngleDeg, 0.0f);
    lastCurve = curve.get();
    segments.push_front(std::move(curve));
}

void Snake::reset(const Vec3& startPosition, float headingDeg, float totalLength, float speed)
{
    length = totalLength;
    heading = headingDeg;
    position = startPosition;
    velocity = speed;
    turningLeft = turningRight = false;
    velocityVector = {};
    segments.clear();
    lastCurve = nullptr;
    tail->position[0] = position.x;
    tail->position[1] = position.y;
    tail->position[2] = position.z;
    tail->angle = heading;
    pushMarker(position, 0);
    computeHeadCircles();
}

// The sign of the angle carries the side, positive for left and negative for right. placeTail and
// wrap still need it after the turning flags have been cleared.
void Snake::startTurn(bool left)
{
    if (turningLeft || turningRight)
        return;
    (left ? turningLeft : turningRight) = true;
    pushMarker(position, left ? turningAngle : -turningAngle);
}

void Snake::turnLeft() { startTurn(true); }
void Snake::turnRight() { startTurn(false); }

// The circles lie in the floor plane, so height is left out. Call this after every change of
// position or heading, or the contact tests work with the old place.
void Snake::computeHeadCircles()
{
    headCirclesAt({position.x, position.z}, heading, headLength(), radius, headCircles);
}

void Snake::update(int elapsedMs)
{
    // The milliseconds left for straight motion; a turn that ends within this step reduces them.
    int t = elapsedMs;
    if ((turningLeft || turningRight) && lastCurve) {
        CurveSegment& c = *lastCurve;
        const float r = c.bendRadius;
        const bool left = turningLeft;
        float s = c.length + float(t) * velocity * 0.001f;
        float theta = s / r;
        float thetaDeg = theta * radToDeg;
        const float limit = std::fabs(c.turnAngle);
        // The turn stops exactly at its limit and the surplus arc becomes time again. With a bend
        // radius of 1, a limit of 90 degrees, a velocity of 5 and s = 1.8, the surplus is 1.8 -
        // 1.571 = 0.229, which leaves 45 ms to run straight.
        if (thetaDeg >= limit) {
            thetaDeg = limit;
            theta = limit * degToRad;
            turningLeft = turningRight = false;
            // What the arc left of the step; never more than the step, so that a
            // long stalled frame cannot overflow the count of milliseconds.
            double rest = (double(s) - double(theta) * r) / velocity * 1000.0;
            t = int(std::clamp(rest, 0.0, double(elapsedMs)));
        }
        // The heading where the arc began: 120 now with 30 turned gives 90, and so does 60 with
        // -30 turned. The position is worked out from the arc's start each time, not added up step
        // by step, so the head stays on the circle however the time is divided.
        const float phi = heading - c.turnedAngle;
        Vec3 across = leftOf(phi) * (r * (1 - std::cos(theta)));
        position = c.startPosition + forwardOf(phi) * (r * std::sin(theta)) + (left ? across : across * -1.0f);
        position.y = c.startPosition.y;
        heading = left ? phi + thetaDeg : phi - thetaDeg;
        c.turnedAngle = left ? thetaDeg : -thetaDeg;
        c.length = r * theta;
        c.frontPosition = position;
        c.angle = heading;
        c.shapeChanged();
    }

    bool covered = false;
    if (!turningLeft && !turningRight) {
        velocityVector = forwardOf(heading) * velocity;
        position += velocityVector * float(t) * 0.001f;
        // What head and tail leave of the total length for the body.
        const float room = length - headLength() - tailLength();
        float straight;
        if (!lastCurve) {
            straight = room;
            covered = true;
        } else {
            straight = (position - lastCurve->frontPosition).length();
            // The straight run alone now fills the body, so the curve behind it is about to be
            // dropped below; lastCurve has to be cleared first or it would dangle.
            if (room <= straight) {
                straight = room;
                covered = true;
                lastCurve = nullptr;
            }
        }
        if (straight > 0) {
            // After a curve a new straight piece begins; otherwise the one in front is stretched
            // to the new position, so a straight run stays one piece however many steps it takes.
            if (segments.empty() || segments.front()->isCurve()) {
                segments.push_front(
                    std::make_unique<StraightSegment>(straight, position, heading, radius, textureFactor));
            } else {
                SnakeSegment& front = *segments.front();
                front.frontPosition = position;
                front.setLength(straight);
                front.shapeChanged();
            }
        }
    }

    std::size_t keep = segments.size();
    if (covered) {
        keep = segments.empty() ? 0 : 1;
    } else {
        // Adds up pieces from the front until the length is used up. With length 10, head and tail
        // 2 together and pieces of 3, 4 and 5, the sum goes 2, 5, 9, so the third is cut to 1 and
        // anything behind it is dropped. A body still too short keeps all its pieces.
        float sum = headLength() + tailLength();
        for (std::size_t i = 0; i < segments.size(); ++i) {
            SnakeSegment& piece = *segments[i];
            if (piece.length <= length - sum) {
                sum += piece.length;
            } else {
                piece.setLength(length - sum);
                piece.shapeChanged();
                keep = i + 1;
                break;
            }
        }
    }
    while (segments.size() > keep)
        segments.pop_back();

    placeTail();
    computeHeadCircles();
}

void Snake::placeTail()
{
    // Without a piece the tail stays where it is.
    if (segments.empty())
        return;
    const SnakeSegment& back = *segments.back();
    Vec3 at = tailPosition();
    float angle = back.angle;
    if (!back.isCurve()) {
        at = back.frontPosition - forwardOf(back.angle) * back.length;
    } else {
        const auto& curve = static_cast<const CurveSegment&>(back);
        // The heading at the curve's back end, where the tail joins. A curve of zero angle has no
        // arc to follow back, so the tail keeps its x and z; this holds it at the start point
        // while the first piece grows.
        angle = curve.angle - curve.turnedAngle;
        if (curve.turnAngle != 0) {
            float theta = std::fabs(curve.turnedAngle) * degToRad;
            float r = curve.bendRadius;
            // The arc of update run backwards from its front end, hence the front heading here and
            // the minus sign on the forward part.
            Vec3 across = leftOf(curve.angle) * (r * (1 - std::cos(theta)));
            at = curve.frontPosition - forwardOf(curve.angle) * (r * std::sin(theta))
                + (curve.turnAngle > 0 ? across : across * -1.0f);
        }
    }
    tail->position[0] = at.x;
    tail->position[1] = back.frontPosition.y;
    tail->position[2] = at.z;
    tail->angle = angle;
}

// The pieces already laid stay at the edge the head left, and a new curve at the entry point
// starts the next run. Without it, update would measure the straight piece right across the floor.
void Snake::wrap(float width, float depth)
{
    const SnakeShape::Wrapped wrapped = SnakeShape::wrap({position.x, position.z}, width, depth);
    if (!wrapped.crossed)
        return;
    position.x = wrapped.position.x;
    position.z = wrapped.position.z;
    const float entryX = wrapped.entry.x, entryZ = wrapped.entry.z;
    float rest = 0;
    // With a curve in front the turn may be unfinished, so the new curve gets the remainder, sign
    // included: -90 wanted and -30 turned leaves -60.
    if (!segments.empty() && segments.front()->isCurve() && lastCurve)
        rest = lastCurve->turnAngle - lastCurve->turnedAngle;
    pushMarker({entryX, position.y, entryZ}, rest);
    computeHeadCircles();
}

bool Snake::headHitsStraight(const StraightSegment& piece) const
{
    return headMeets(headCircles, piece.contactShape());
}

bool Snake::headHitsCurve(const CurveSegment& piece) const
{
    Circle body = piece.contactCircle();
    body.radius = radius;
    return headMeets(headCircles, body);
}

// Adds piece lengths from the front until they reach pi times radius, starting with three pieces.
// With radius 0.5 the limit is 1.57: pieces of 0.4, 0.1, 0.6 and 0.9 give 1.1, then 2.0, so the
// result is 3. The sum includes the piece returned, so it is that piece's back end that lies this
// far behind.
std::size_t Snake::firstReachablePiece() const
{
    if (segments.size() < 3)
        return segments.size();
    float sum = segments[0]->length + segments[1]->length + segments[2]->length;
    std::size_t first = 2;
    const float safe = std::numbers::pi_v<float> * radius;
    while (sum < safe) {
        ++first;
        if (first >= segments.size())
            return segments.size();
        sum += segments[first]->length;
    }
    return first;
}

bool Snake::bodyMeets(const Circle (&circles)[3], std::size_t firstPiece, float goneFromBack) const
{
    float total = 0;
    for (const auto& piece : segments)
        total += piece->length;
    float fromFront = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const SnakeSegment& piece = *segments[i];
        const float frontFromBack = total - fromFront;
        // Skipped pieces must be counted too, so this comes before the test on firstPiece.
        fromFront += piece.length;
        if (i < firstPiece)
            continue;
        // Pieces of 3, 4 and 5 have their front ends 12, 9 and 5 from the back; with goneFromBack
        // 6 the third ends the search. A piece that reaches only partly into that stretch still
        // counts.
        if (frontFromBack < goneFromBack)
            break;
        bool hit;
        if (piece.isCurve()) {
            Circle body = static_cast<const CurveSegment&>(piece).contactCircle();
            body.radius = radius;
            hit = headMeets(circles, body);
        } else {
            hit = headMeets(circles, static_cast<const StraightSegment&>(piece).contactShape());
        }
        if (hit)
            return true;
    }
    return false;
}

bool Snake::hitsItself() const
{
    return bodyMeets(headCircles, firstReachablePiece());
}

bool Snake::headMeetsHead(const Snake& other) const
{
    // Circle 0 encloses the head, so most pairs are settled by one test.
    if (!circlesOverlap(headCircles[0], other.headCircles[0]))
        return false;
    for (int i = 1; i < 3; ++i)
        for (int j = 1; j < 3; ++j)
            if (circlesOverlap(headCircles[i], other.headCircles[j]))
                return true;
    return false;
}

void Snake::draw(float alpha) const
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glColor4f(tint.x, tint.y, tint.z, alpha);
    const bool tinted = tint.x != 1 || tint.y != 1 || tint.z != 1;
    if (alpha < 1 || tinted) {
        // The head and tail set their own colour: the material must not follow it.
        const GLfloat material[4] = {tint.x, tint.y, tint.z, alpha};
        glDisable(GL_COLOR_MATERIAL);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, material);
    }
    if (alpha < 1) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    glMatrixMode(GL_MODELVIEW);

    // The filter uses mipmaps, so a texture bound here needs its full set of levels; GL treats it
    // as incomplete otherwise.
    auto bindSkin = [](GLuint texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    };

    glPushMatrix();
    glTranslatef(0, radius, 0);
    glTranslatef(position.x, position.y, position.z);
    glRotatef(heading, 0, 1, 0);
    // The two half turns together turn the mesh over about its x axis before the heading is
    // applied.
    glRotatef(180, 0, 0, 1);
    glRotatef(180, 0, 1, 0);
    bindSkin(headTexture);
    head->draw();
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    if (mark > 0) {
        // The dots stand on the head's middle, across the heading, lit by nothing.
        glPushAttrib(GL_LIGHTING_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glPointSize(7);
        glColor4f(1, 1, 1, alpha);
        const Vec3 middle = position + forwardOf(heading) * (headLength() * 0.5f);
        const Vec3 across = leftOf(heading);
        glBegin(GL_POINTS);
        for (int i = 0; i < mark; ++i) {
            // Centres the row: three dots stand at -0.45, 0 and 0.45, two at -0.225 and 0.225.
            const Vec3 dot = middle + across * (0.45f * (float(i) - float(mark - 1) * 0.5f));
            glVertex3f(dot.x, dot.y + 4 * radius, dot.z);
        }
        glEnd();
        glPopAttrib();
    }

    bindSkin(skinTexture);
    glMatrixMode(GL_TEXTURE);
    glTranslatef(0, 0.25f, 0);
    for (const auto& piece : segments) {
        glMatrixMode(GL_MODELVIEW);
        piece->draw();
        glMatrixMode(GL_TEXTURE);
        // Shifts the skin by the length just drawn, so the pattern runs on through the next piece
        // and into the tail. The pieces themselves are drawn in modelview mode, hence the
        // switching.
        glTranslatef(piece->length * textureFactor, 0, 0);
    }
    glMatrixMode(GL_MODELVIEW);

    glPushMatrix();
    glTranslatef(0, radius, 0);
    glTranslatef(tail->position[0], tail->position[1], tail->position[2]);
    glRotatef(tail->angle, 0, 1, 0);
    tail->draw();
    glPopMatrix();

    glMatrixMode(GL_TEXTURE);
    // glPopAttrib does not restore matrices, so the shifts are cleared by hand; the caller's
    // texture matrix ends up as the identity.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_2D);
    glPopAttrib();
}
